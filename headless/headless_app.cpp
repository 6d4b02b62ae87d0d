/*
 * Wires the host to the given services, with log writers in place of the desktop's launchers.
 */
#include "headless_app.hpp"

namespace zr {

HeadlessApp::HeadlessApp(Store& store, Network& network, Clock& clock, DebugLog& log)
    : apps_(store, log, clock,
            {[&log](const std::string& command) { log.write("start app: " + command); },
             [&log](const std::string& address) { log.write("open address: " + address); }}),
      world_{store, network, {}, apps_, {}},
      host_(clock, log) {
  // Scenes are registered first, since loadScene picks one by its index.
  registerScenes(host_, world_);
  host_.loadScene(kMainSceneIndex);
}

}  // namespace zr
