/*
 * Connects a QML control to the platform's screen readers in two directions. Outward, a setter
 * stores its value, emits the change signal and, for what a reader must hear of at once, sends an
 * accessibility event; the reader then queries ControlInterface, which keeps no copy and reads the
 * control afresh. Inward, the reader's actions and values go through ControlInterface to press,
 * stepBy and requestValue, which only emit signals. The control's own value or checked state
 * changes when a setter is called, so a request by itself alters nothing here.
 */
#include "accessible_control.hpp"

#include <QAccessibleObject>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickWindow>
#include <mutex>

namespace zr::ui {

namespace {

class ControlInterface : public QAccessibleObject,
                         public QAccessibleActionInterface,
                         public QAccessibleValueInterface {
 public:
  explicit ControlInterface(AccessibleControl* control) : QAccessibleObject(control) {}

  // The cast holds because controlInterface builds this class only for an AccessibleControl.
  // object() is null once the item is destroyed, so the methods below need a live item.
  AccessibleControl* control() const { return static_cast<AccessibleControl*>(object()); }

  QWindow* window() const override { return control()->window(); }

  // The nearest item above that a reader sees, or the window.
  QAccessibleInterface* parent() const override {
    QQuickWindow* window = control()->window();
    for (QQuickItem* up = control()->parentItem(); up; up = up->parentItem()) {
      // The content item is the window's invisible root, so the window's interface stands in for
      // it and the walk ends there.
      if (window && up == window->contentItem())
        return QAccessible::queryAccessibleInterface(window);
      // Items used only for layout have no interface and are passed over.
      if (QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(up)) return shown;
    }
    return nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text kind) const override {
    switch (kind) {
      case QAccessible::Name:
        return control()->name();
      case QAccessible::Description:
        return control()->description();
      case QAccessible::Value:
        return control()->role() == AccessibleControl::Role::Slider
                   ? QString::number(control()->value())
                   : QString();
      default:
        return QString();
    }
  }

  QRect rect() const override {
    AccessibleControl* item = control();
    if (!item->window()) return QRect();
    // An unrotated 40x20 item at scene (10, 5), in a window whose top left is at (100, 200) on the
    // desktop, gives the rectangle (110, 205, 40, 20).
    const QRectF scene = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return QRect(item->window()->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
  }

  QAccessible::Role role() const override {
    return control()->role() == AccessibleControl::Role::Slider ? QAccessible::Slider
                                                                : QAccessible::Button;
  }

  QAccessible::State state() const override {
    AccessibleControl* item = control();
    QAccessible::State state;
    QQuickWindow* window = item->window();
    state.invisible =
        !window || !window->isVisible() || !item->isVisible() || qFuzzyIsNull(item->opacity());
    // Offscreen means outside the window's own area, not outside the monitor. An item of zero size
    // intersects nothing and counts as offscreen too.
    state.offscreen =
        window && !QRect(window->mapToGlobal(QPoint()), window->size()).intersects(rect());
    state.disabled = !item->isEnabled();
    state.focusable = item->isEnabled() && item->activeFocusOnTab();
    state.focused = item->hasActiveFocus();
    state.checkable = item->checkable();
    state.checked = item->checked();
    // There is no property for selectable, so a control is reported as selectable only while it is
    // selected.
    state.selectable = item->selected();
    state.selected = item->selected();
    return state;
  }

  // The casts matter: with several base classes each base sits at its own address, and the caller
  // uses the void pointer as exactly the interface it asked for.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    // A button offers no value interface, so a reader does not take it for something adjustable.
    if (type == QAccessible::ValueInterface && control()->role() == AccessibleControl::Role::Slider)
      return static_cast<QAccessibleValueInterface*>(this);
    return nullptr;
  }

  QStringList actionNames() const override {
    if (control()->role() == AccessibleControl::Role::Slider)
      return {increaseAction(), decreaseAction(), setFocusAction()};
    return {pressAction(), setFocusAction()};
  }
  // The enabled check for presses and steps is in the control's own methods; focus is checked here
  // because it goes straight to Qt. Toggle is accepted as a press though actionNames does not list
  // it, and unknown names do nothing.
  void doAction(const QString& action) override {
    AccessibleControl* item = control();
    if (action == pressAction() || action == toggleAction())
      item->press();
    else if (action == increaseAction())
      item->stepBy(1);
    else if (action == decreaseAction())
      item->stepBy(-1);
    else if (action == setFocusAction() && item->isEnabled())
      item->forceActiveFocus(Qt::OtherFocusReason);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

  QVariant currentValue() const override { return control()->value(); }
  // The value is passed on without being held to minimum and maximum; a variant that is no number
  // arrives as 0.
  void setCurrentValue(const QVariant& value) override {
    control()->requestValue(value.toDouble());
  }
  QVariant maximumValue() const override { return control()->maximum(); }
  QVariant minimumValue() const override { return control()->minimum(); }
  QVariant minimumStepSize() const override { return control()->step(); }
};

// Tried before Qt Quick's own factory, which was installed first.
QAccessibleInterface* controlInterface(const QString&, QObject* object) {
  auto* control = qobject_cast<AccessibleControl*>(object);
  // Null sends Qt on to the next factory. Qt owns the returned interface and deletes it.
  return control ? new ControlInterface(control) : nullptr;
}

// Takes a temporary so callers can build the event in place; it lives until the call returns.
void tell(QAccessibleEvent&& event) { QAccessible::updateAccessibility(&event); }

}  // namespace

AccessibleControl::AccessibleControl(QQuickItem* parent) : QQuickItem(parent) {
  // The factory is global to the process, so the first control installs it for all later ones,
  // before a reader can ask about any of them.
  static std::once_flag installed;
  std::call_once(installed, [] { QAccessible::installFactory(controlInterface); });
  setActiveFocusOnTab(true);
}

// Qt Quick lists an item among its parent's children only once it carries the attached
// Accessible object.
void AccessibleControl::componentComplete() {
  QQuickItem::componentComplete();
  // Writing the property creates the attached object, even though false is its default. The
  // context is needed because the name Accessible is resolved through the imports of the QML that
  // made the item.
  QQmlProperty(this, QStringLiteral("Accessible.ignored"), qmlContext(this)).write(false);
}

void AccessibleControl::itemChange(ItemChange change, const ItemChangeData& data) {
  QQuickItem::itemChange(change, data);
  // The bits set here say which states differ, not what they are now: enabling a control also
  // marks disabled, and the reader gets the new value from state().
  QAccessible::State changed;
  if (change == ItemActiveFocusHasChanged) {
    changed.focused = true;
    // Only gaining the focus is announced as a focus event; losing it is told by the state change
    // below.
    if (data.boolValue) tell(QAccessibleEvent(this, QAccessible::Focus));
  } else if (change == ItemEnabledHasChanged) {
    changed.disabled = true;
  } else if (change == ItemVisibleHasChanged) {
    changed.invisible = true;
  } else {
    return;
  }
  tell(QAccessibleStateChangeEvent(this, changed));
}

// Qt Quick's own handler tells a reader of the focus once more, after itemChange has: a reader
// would say the control twice.
void AccessibleControl::focusInEvent(QFocusEvent*) {}

void AccessibleControl::setRole(Role role) {
  if (role == role_) return;
  role_ = role;
  emit roleChanged();
}

// The name is stored before anyone is told, since a listener may read it back during the signal or
// the event.
void AccessibleControl::setName(const QString& name) {
  if (name == name_) return;
  name_ = name;
  emit nameChanged();
  tell(QAccessibleEvent(this, QAccessible::NameChanged));
}

void AccessibleControl::setDescription(const QString& description) {
  if (description == description_) return;
  description_ = description;
  emit descriptionChanged();
  tell(QAccessibleEvent(this, QAccessible::DescriptionChanged));
}

// The arguments say which states changed, not their values: setChecked(false) passes true for
// checkedChanged, which marks checkable and checked.
void AccessibleControl::tellState(bool checkedChanged, bool selectedChanged) {
  QAccessible::State changed;
  changed.checkable = true;
  changed.checked = checkedChanged;
  changed.selected = selectedChanged;
  emit stateChanged();
  tell(QAccessibleStateChangeEvent(this, changed));
}

void AccessibleControl::setCheckable(bool checkable) {
  if (checkable == checkable_) return;
  checkable_ = checkable;
  tellState(false, false);
}

void AccessibleControl::setChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  tellState(true, false);
}

void AccessibleControl::setSelected(bool selected) {
  if (selected == selected_) return;
  selected_ = selected;
  tellState(false, true);
}

// The equality check ends the loop when QML writes back the value it was just told of. The range
// is not applied, so value, minimum and maximum can be set in any order.
void AccessibleControl::setValue(double value) {
  if (value == value_) return;
  value_ = value;
  emit valueChanged();
  tell(QAccessibleValueChangeEvent(this, value));
}

// The range and step share valueChanged but send no accessibility event; a reader gets them when
// it asks the value interface.
void AccessibleControl::setMinimum(double minimum) {
  if (minimum == minimum_) return;
  minimum_ = minimum;
  emit valueChanged();
}

void AccessibleControl::setMaximum(double maximum) {
  if (maximum == maximum_) return;
  maximum_ = maximum;
  emit valueChanged();
}

void AccessibleControl::setStep(double step) {
  if (step == step_) return;
  step_ = step;
  emit valueChanged();
}

// A reader's action does not come through Qt Quick's pointer delivery, which skips disabled items,
// so the check has to be made here.
void AccessibleControl::press() {
  if (isEnabled()) emit activated();
}

// Counts steps, not units of value: with step() at 0.5, stepBy(1) emits stepped(1), and the
// receiver works out the new value.
void AccessibleControl::stepBy(int steps) {
  if (isEnabled()) emit stepped(steps);
}

void AccessibleControl::requestValue(double value) {
  if (isEnabled()) emit valueRequested(value);
}

}  // namespace zr::ui
