#pragma once

#include <QVariantMap>

#include "platform/widgets.hpp"

namespace zr::ui {

// A widget as QML reads it. Every key is present for every kind, with a neutral value where the
// kind has no such property, so bindings never meet an undefined value.
QVariantMap widgetState(const Widget& widget);

}  // namespace zr::ui
