#include "widget_state.hpp"

#include <QColor>
#include <QStringList>

#include "pictures.hpp"

namespace zr::ui {

namespace {

QColor toColor(const Colour& colour) {
  const Colour c = colour.normalized();
  return QColor::fromRgbF(static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b),
                          static_cast<float>(c.a));
}

QString text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

QVariantMap widgetState(const Widget& widget) {
  QVariantMap state{
      {QStringLiteral("kind"), QString::fromLatin1(kindName(widget.kind()))},
      {QStringLiteral("text"), QString()},
      {QStringLiteral("colour"), QColor(Qt::black)},
      {QStringLiteral("picture"), QString()},
      {QStringLiteral("interactable"), true},
      {QStringLiteral("enabled"), true},
      {QStringLiteral("shown"), true},
      {QStringLiteral("value"), 0.0},
      {QStringLiteral("min"), 0.0},
      {QStringLiteral("max"), 1.0},
      {QStringLiteral("item"), 0},
      {QStringLiteral("options"), QStringList()},
  };
  if (auto* label = dynamic_cast<const Label*>(&widget)) {
    state[QStringLiteral("text")] = text(label->text());
    state[QStringLiteral("colour")] = toColor(label->colour());
  } else if (auto* image = dynamic_cast<const Image*>(&widget)) {
    state[QStringLiteral("picture")] = pictureSource(image->picture());
  } else if (auto* button = dynamic_cast<const Button*>(&widget)) {
    state[QStringLiteral("picture")] = pictureSource(button->picture());
    state[QStringLiteral("interactable")] = button->interactable();
  } else if (auto* slider = dynamic_cast<const Slider*>(&widget)) {
    state[QStringLiteral("value")] = slider->value();
    state[QStringLiteral("min")] = slider->min();
    state[QStringLiteral("max")] = slider->max();
    state[QStringLiteral("enabled")] = slider->enabled();
  } else if (auto* dropdown = dynamic_cast<const Dropdown*>(&widget)) {
    QStringList options;
    for (const std::string& option : dropdown->options()) options << text(option);
    state[QStringLiteral("item")] = dropdown->item();
    state[QStringLiteral("options")] = options;
  } else if (auto* input = dynamic_cast<const InputField*>(&widget)) {
    state[QStringLiteral("text")] = text(input->text());
    state[QStringLiteral("interactable")] = input->interactable();
  } else if (auto* panel = dynamic_cast<const Panel*>(&widget)) {
    state[QStringLiteral("shown")] = panel->shown();
  }
  return state;
}

}  // namespace zr::ui
