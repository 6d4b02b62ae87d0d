// The floor for the app's memory and idle CPU: an empty Qt Quick window of the app's size, on
// the scene graph the app would choose.
#include <QGuiApplication>
#include <QQmlApplicationEngine>

#include "scene_graph_backend.hpp"

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  zr::ui::chooseSceneGraphBackend();
  QQmlApplicationEngine engine;
  engine.loadData(
      "import QtQuick\nWindow { visible: true; width: 390; height: 844; color: \"#101418\" }");
  if (engine.rootObjects().isEmpty()) return 1;
  return QGuiApplication::exec();
}
