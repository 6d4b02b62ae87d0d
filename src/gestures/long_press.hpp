#pragma once

#include "controller/control_v1.hpp"
#include "platform/host.hpp"
#include "platform/widgets.hpp"

namespace zr {

// A press held on a control, timed against the frame clock: once it has been held for more
// than `delay`, the control's long-press action runs, and again after each further `delay` of
// holding. Releasing or leaving the control disarms it.
class LongPress : public Component {
 public:
  explicit LongPress(Host& host);

  void pointer(PointerEvent event) override;
  void frame() override;
  bool needsFrames() const override { return isDown; }

  // What a completed hold does; also offered as the operation "open", the plain control of the
  // same action.
  virtual void open() = 0;

 private:
  Host& host_;
  double delay = 0.5;
  bool isDown = false;
  double lastIsDownTime = 0;
};

// On the zone buttons: asks the main controller to relabel the zone buttons and to show the
// zone-rename panel, which it does on its next frame with a link up.
class OnButtonPressed : public LongPress {
 public:
  OnButtonPressed(Host& host, control_v1_statics& statics);
  void open() override;

 private:
  control_v1_statics& statics_;
};

// Shows a rename panel of its own. An open panel holds swipes off, as the tone and source panels
// do, until the panel is closed.
class OnButtonPressed01 : public LongPress {
 public:
  OnButtonPressed01(Host& host, control_v1_statics& statics, Panel& panel);
  void open() override;

  Panel& 修改名稱;

 private:
  control_v1_statics& statics_;
};

}  // namespace zr
