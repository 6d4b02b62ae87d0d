/*
 * Builds the pause and exit scenes and gives the host one factory per scene index. The pause and
 * exit factories need only the host, while the other three also build from the shared world.
 */
#include "scenes/scenes.hpp"

#include "gestures/close_program.hpp"
#include "gestures/icon_cycle.hpp"
#include "gestures/page4.hpp"

namespace zr {

std::unique_ptr<Scene> makePauseScene(Host& host) {
  auto scene = std::make_unique<Scene>(kPauseSceneIndex);
  WidgetRegistry& w = scene->widgets();
  // The cycle shows the first icon on its first frame.
  Panel& icon1 = w.add<Panel>("取筷圖示1", false);
  Panel& icon2 = w.add<Panel>("取筷圖示2", false);
  Panel& icon3 = w.add<Panel>("取筷圖示3", false);
  scene->add("page4", std::make_shared<page4>(host));
  scene->add("取筷動畫", std::make_shared<取筷動畫>(host, icon1, icon2, icon3));
  return scene;
}

std::unique_ptr<Scene> makeExitScene(Host& host) {
  auto scene = std::make_unique<Scene>(kExitSceneIndex);
  scene->add("關閉程式", std::make_shared<關閉程式>(host));
  return scene;
}

void registerScenes(Host& host, AppWorld& world) {
  // The same constant names the controller when the main scene adds it, so the two stay in step.
  host.setDefaultComponent(kControllerName);
  // The factory holds the world by reference and builds a new scene on each call, so the world
  // must outlive the host's use of it.
  host.registerScene(kMainSceneIndex, [&world](Host& h, int) { return makeMainScene(h, world); });
  host.registerScene(kOverviewSceneIndex,
                     [&world](Host& h, int) { return makeOverviewScene(h, world); });
  host.registerScene(kGesturesSceneIndex,
                     [&world](Host& h, int) { return makeGesturesScene(h, world); });
  host.registerScene(kExitSceneIndex, [](Host& h, int) { return makeExitScene(h); });
  host.registerScene(kPauseSceneIndex, [](Host& h, int) { return makePauseScene(h); });
}

}  // namespace zr
