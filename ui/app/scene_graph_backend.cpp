/*
 * Decides whether Qt Quick draws with its software scene graph. The environment variable is looked
 * at first, then the EGL device list; only a list made up wholly of software devices leads to
 * setGraphicsApi. The other paths leave Qt's choice alone and differ just in the line they return.
 */
#include "scene_graph_backend.hpp"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <dlfcn.h>

#include <QQuickWindow>
#include <QSGRendererInterface>
#include <array>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace zr::ui {

namespace {

// True when every OpenGL device the EGL drivers list is a software one; empty when they cannot
// be listed. Listing devices loads no driver: no GL context, no rasteriser threads.
std::optional<bool> onlySoftwareGl() {
  void* egl = dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
  if (!egl) return std::nullopt;
  auto getProc = reinterpret_cast<PFNEGLGETPROCADDRESSPROC>(dlsym(egl, "eglGetProcAddress"));
  auto queryDevices =
      getProc ? reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(getProc("eglQueryDevicesEXT"))
              : nullptr;
  auto queryString =
      getProc ? reinterpret_cast<PFNEGLQUERYDEVICESTRINGEXTPROC>(getProc("eglQueryDeviceStringEXT"))
              : nullptr;
  // At most 16 devices are asked for, and count says how many entries were filled in.
  std::array<EGLDeviceEXT, 16> devices{};
  EGLint count = 0;
  if (!queryDevices || !queryString ||
      !queryDevices(static_cast<EGLint>(devices.size()), devices.data(), &count) || count == 0)
    return std::nullopt;
  for (EGLint i = 0; i < count; ++i) {
    const char* extensions = queryString(devices[i], EGL_EXTENSIONS);
    // One device without the software extension settles the answer: a hardware and a software
    // device together give false. A device whose extensions cannot be read counts as hardware,
    // which keeps Qt's default.
    if (!extensions ||
        std::string_view(extensions).find("EGL_MESA_device_software") == std::string_view::npos)
      return false;
  }
  return true;
}

}  // namespace

std::string chooseSceneGraphBackend() {
  // A variable that is set but empty counts as unset.
  if (const char* chosen = std::getenv("QT_QUICK_BACKEND"); chosen && *chosen)
    return std::string("scene graph: QT_QUICK_BACKEND=") + chosen + ", as set";
  const auto software = onlySoftwareGl();
  if (!software) return "scene graph: Qt's default, the OpenGL drivers could not be listed";
  if (!*software) return "scene graph: Qt's default, a hardware OpenGL driver is present";
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  return "scene graph: software, every OpenGL driver here renders in software";
}

}  // namespace zr::ui
