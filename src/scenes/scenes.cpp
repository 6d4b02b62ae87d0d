#include "scenes/scenes.hpp"
#include "gestures/page4.hpp"

namespace zr {

std::unique_ptr<Scene> makePauseScene(Host& host) {
  auto scene = std::make_unique<Scene>(kPauseSceneIndex);
  scene->add("page4", std::make_shared<page4>(host));
  return scene;
}

void registerScenes(Host& host, AppWorld& world) {
  host.registerScene(kMainSceneIndex, [&world](Host& h, int) { return makeMainScene(h, world); });
  host.registerScene(kPauseSceneIndex, [](Host& h, int) { return makePauseScene(h); });
}

}  // namespace zr
