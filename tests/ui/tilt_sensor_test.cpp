#include <gtest/gtest.h>

#include <QAccelerometer>
#include <QSensorBackend>
#include <QSensorManager>

#include "app_window.hpp"
#include "gestures/tilt_watchers.hpp"

namespace zr::ui {
namespace {

constexpr double kGravity = 9.80665;
const QByteArray kBackend = "zr.test.accelerometer";

// An accelerometer whose readings the test gives: the phone's sensor path, not the desktop keys.
class TestAccelerometer : public QSensorBackend {
 public:
  explicit TestAccelerometer(QSensor* sensor) : QSensorBackend(sensor) {
    setReading<QAccelerometerReading>(&reading_);
    addDataRate(1, 100);
    latest = this;
  }
  ~TestAccelerometer() override {
    if (latest == this) latest = nullptr;
  }
  void start() override {}
  void stop() override {}
  // In m/s², as Qt reports the push against gravity (flat, face up: z = +9.8).
  void push(double x, double y, double z) {
    reading_.setX(x);
    reading_.setY(y);
    reading_.setZ(z);
    reading_.setTimestamp(++stamp_);
    newReadingAvailable();
  }
  static inline TestAccelerometer* latest = nullptr;

 private:
  QAccelerometerReading reading_;
  quint64 stamp_ = 0;
};

class TestAccelerometers : public QSensorBackendFactory {
 public:
  QSensorBackend* createBackend(QSensor* sensor) override { return new TestAccelerometer(sensor); }
};

class TiltSensorTest : public AppWindowTest {
 protected:
  void SetUp() override {
    QSensorManager::registerBackend(QAccelerometer::sensorType, kBackend, &factory_);
    QSensorManager::setDefaultBackend(QAccelerometer::sensorType, kBackend);
  }
  void TearDown() override {
    app_.reset();
    QSensorManager::unregisterBackend(QAccelerometer::sensorType, kBackend);
  }
  bool armed(const char* watcher) {
    return waitFor([&] {
      Scene* scene = app_->host().scene();
      auto* w = scene ? dynamic_cast<TiltWatcher*>(scene->component(watcher)) : nullptr;
      return w && w->開始執行;
    });
  }
  bool onScene(int index) {
    return waitFor([&] { return app_->bridge().scene() == index; });
  }

  TestAccelerometers factory_;
};

// Lying flat, then its right edge down: the overview opens; flat again, then its left edge
// down, and the main screen is back.
TEST_F(TiltSensorTest, APhoneTiltedToTheRightGoesToTheOverviewAndLeftComesBack) {
  open("127.0.41.60");
  ASSERT_NE(TestAccelerometer::latest, nullptr);
  TestAccelerometer::latest->push(0, 0, kGravity);
  ASSERT_TRUE(armed("手機翻轉02"));
  TestAccelerometer::latest->push(-kGravity, 0, 0);
  ASSERT_TRUE(onScene(kOverviewSceneIndex));
  TestAccelerometer::latest->push(0, 0, kGravity);
  ASSERT_TRUE(armed("手機側翻01"));
  TestAccelerometer::latest->push(kGravity, 0, 0);
  EXPECT_TRUE(onScene(kMainSceneIndex));
}

}  // namespace
}  // namespace zr::ui
