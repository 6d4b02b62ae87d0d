#pragma once

#include <QtQml/qqmlregistration.h>
#include <QQuickItem>
#include <QString>

namespace zr::ui {

// The one item a screen reader sees for a control the QML lays out: a button or a slider. Its
// role, name and state come from the QML; what a reader asks of it (press, step, set a value)
// comes back as signals, which the QML sends on as it sends a tap or a drag, so both take the
// same path. Qt Quick's own items report every control as enabled; this one reports a disabled
// control as disabled and does nothing a reader asks of it. It takes the keyboard focus for its
// control, so the reader follows the focus to it.
class AccessibleControl : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(Role role READ role WRITE setRole NOTIFY roleChanged)
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
  Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY descriptionChanged)
  Q_PROPERTY(bool checkable READ checkable WRITE setCheckable NOTIFY stateChanged)
  Q_PROPERTY(bool checked READ checked WRITE setChecked NOTIFY stateChanged)
  Q_PROPERTY(bool selected READ selected WRITE setSelected NOTIFY stateChanged)
  Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)
  Q_PROPERTY(double minimum READ minimum WRITE setMinimum NOTIFY valueChanged)
  Q_PROPERTY(double maximum READ maximum WRITE setMaximum NOTIFY valueChanged)
  Q_PROPERTY(double step READ step WRITE setStep NOTIFY valueChanged)

 public:
  enum class Role { Button, Slider };
  Q_ENUM(Role)

  explicit AccessibleControl(QQuickItem* parent = nullptr);

  Role role() const { return role_; }
  void setRole(Role role);
  QString name() const { return name_; }
  void setName(const QString& name);
  QString description() const { return description_; }
  void setDescription(const QString& description);
  bool checkable() const { return checkable_; }
  void setCheckable(bool checkable);
  bool checked() const { return checked_; }
  void setChecked(bool checked);
  bool selected() const { return selected_; }
  void setSelected(bool selected);
  double value() const { return value_; }
  void setValue(double value);
  double minimum() const { return minimum_; }
  void setMinimum(double minimum);
  double maximum() const { return maximum_; }
  void setMaximum(double maximum);
  double step() const { return step_; }
  void setStep(double step);

  // What a reader asks; each does nothing while the control is disabled.
  Q_INVOKABLE void press();
  Q_INVOKABLE void stepBy(int steps);
  Q_INVOKABLE void requestValue(double value);

 signals:
  void roleChanged();
  void nameChanged();
  void descriptionChanged();
  void stateChanged();
  void valueChanged();
  // A press, and a slider stepped up (+1) or down (-1) or set to a value.
  void activated();
  void stepped(int steps);
  void valueRequested(double value);

 protected:
  void componentComplete() override;
  void itemChange(ItemChange change, const ItemChangeData& data) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void tellState(bool checkedChanged, bool selectedChanged);

  Role role_ = Role::Button;
  QString name_;
  QString description_;
  bool checkable_ = false;
  bool checked_ = false;
  bool selected_ = false;
  double value_ = 0;
  double minimum_ = 0;
  double maximum_ = 0;
  double step_ = 1;
};

}  // namespace zr::ui
