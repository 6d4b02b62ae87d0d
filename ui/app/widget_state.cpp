/*
 * Flattens a widget into a map of values QML can bind to. A full set of defaults is laid down
 * first; then the properties from describe() are converted by toVariant and written over them by
 * key.
 */
#include "widget_state.hpp"

#include <QColor>
#include <QStringList>
#include <type_traits>

#include "pictures.hpp"
#include "platform/widget_description.hpp"
#include "shown_text.hpp"

namespace zr::ui {

namespace {

// Both single strings and list entries pass through here, so long ones reach QML already
// shortened.
QString text(const std::string& s) { return shownText(s); }

QVariant toVariant(const PropertyValue& value) {
  return std::visit(
      [](const auto& x) -> QVariant {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::string>) {
          return text(x);
        } else if constexpr (std::is_same_v<T, PictureName>) {
          return pictureSource(x.name);
        } else if constexpr (std::is_same_v<T, Colour>) {
          const Colour c = x.normalized();
          return QColor::fromRgbF(static_cast<float>(c.r), static_cast<float>(c.g),
                                  static_cast<float>(c.b), static_cast<float>(c.a));
        } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
          QStringList list;
          for (const std::string& item : x) list << text(item);
          return list;
        } else {
          // The remaining alternatives rely on their own conversion to QVariant; a new one without
          // it fails to compile here.
          return x;
        }
      },
      value);
}

}  // namespace

QVariantMap widgetState(const Widget& widget) {
  // A default survives only where the description lacks its key: a widget describing max as 10
  // ends with 10, one without max keeps 1.0.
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
  const WidgetDescription description = describe(widget);
  // Shape is written after state, so its value stays if both hold the same key.
  for (const auto* part : {&description.state, &description.shape})
    for (const WidgetProperty& property : *part)
      state[QString::fromLatin1(property.key)] = toVariant(property.value);
  return state;
}

}  // namespace zr::ui
