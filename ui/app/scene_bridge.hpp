#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QQmlPropertyMap>
#include <QString>
#include <QTimer>
#include <functional>
#include <set>
#include <string>

class QJSEngine;
class QQmlEngine;

#include "platform/host.hpp"
#include "platform/user_input.hpp"
#include "scenes/action_notices.hpp"

namespace zr::ui {

// What QML sees of the host's current scene: its widgets by name, each a map of the widget's
// properties, kept up to date through the registry's observer, following the host from scene to
// scene; and the ways a screen forwards user input to the core by name.
class SceneBridge : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(Bridge)
  QML_SINGLETON
  // A QQmlPropertyMap, typed as QObject: the QML tooling knows no QQmlPropertyMap type.
  Q_PROPERTY(QObject* widgets READ widgetMap CONSTANT)
  Q_PROPERTY(int scene READ scene NOTIFY sceneChanged)
  // Something the user must be told once, such as a settings store that was started afresh or
  // written again after its file went; empty for none. Each one set shows until dismissed.
  Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
  // What the user must be told about their last failed press or edit, in their words, one at a
  // time; empty for none. A repeat of it adds to actionNoticeCount instead of a second notice.
  Q_PROPERTY(QString actionNotice READ actionNotice NOTIFY actionNoticeChanged)
  Q_PROPERTY(int actionNoticeCount READ actionNoticeCount NOTIFY actionNoticeChanged)

 public:
  explicit SceneBridge(Host& host, QObject* parent = nullptr);
  ~SceneBridge() override;

  // QML's one instance is the bridge its engine was handed with `attach`.
  static SceneBridge* create(QQmlEngine* engine, QJSEngine*);
  // The bridge `engine` was handed, for items made in C++; null for none.
  static SceneBridge* of(const QQmlEngine* engine);
  void attach(QQmlEngine& engine);

  QQmlPropertyMap* widgets() { return &widgets_; }
  QObject* widgetMap() { return &widgets_; }
  // The index of the scene shown; -1 while there is none.
  int scene() const { return scene_; }

  QString notice() const { return notice_; }
  void setNotice(const QString& notice);
  QString actionNotice() const;
  int actionNoticeCount() const;
  // How long a notice shows unless the user dismisses it first.
  static constexpr int kNoticeMs = 6000;

  // "operation" of the controller, or "component.operation", with its argument if it takes one.
  // Shows the widgets the core changed since the last flush: after each frame and each call
  // from the screen. A frame that changes many widgets reaches the wire before the screen
  // takes them in, and a widget changed twice in it is shown once.
  void flush();

  Q_INVOKABLE void call(const QString& operation, const QString& argument = QString());
  // A press of a control that `button` locks: refused while that widget takes no input, as a
  // screen reader's press or a key must be; otherwise `call`.
  Q_INVOKABLE void press(const QString& button, const QString& operation,
                         const QString& argument = QString());
  // A pointer event ("down", "up" or "exit") on a control that carries `component`.
  Q_INVOKABLE void pointer(const QString& component, const QString& event);
  // The screen has done all it does for one press: the frame the press asked for runs now, so
  // what it sends leaves before Qt finishes delivering the click. Without a runner set, the
  // frame waits for the next turn of the event loop.
  Q_INVOKABLE void settle();
  void setFrameRunner(std::function<void()> runner) { frameRunner_ = std::move(runner); }
  // A user's edit of a widget, from a drag, a key or a screen reader alike: refused on a
  // disabled slider or a locked field.
  Q_INVOKABLE void setValue(const QString& slider, double value);
  Q_INVOKABLE void setItem(const QString& dropdown, int item);
  Q_INVOKABLE void setText(const QString& widget, const QString& text);
  // The user has read the shown notice: the next one, if any, shows.
  Q_INVOKABLE void dismissActionNotice();

 signals:
  void sceneChanged();
  void noticeChanged();
  // Something the user asked for was refused or failed: `source` is the operation, control or
  // widget, `message` what to tell (the failure the host logged, such as "cannot write to a
  // closed link", or why the input was refused).
  void failed(const QString& source, const QString& message);
  void actionNoticeChanged();

 private:
  // The host switched to `scene` (null: none).
  void follow(Scene* scene);
  void setScene(int index);
  void bind(Scene& scene);
  void unbind();
  void publish(const Widget& widget);
  void publishLater(const Widget& widget);
  // Runs a change the user made to a widget, then shows the widget's state, which may differ
  // from what the user asked for.
  void edit(const QString& widget, const EditValue& value);
  // A failure of the user's press or edit of `source`, which ran `operation`: signalled and
  // told as a notice.
  void report(const QString& source, std::string_view operation, const Outcome& outcome);
  // What the core tells the user on its own (Host::tell), shown as a failed press is.
  void tell(const std::string& text);
  void noticeShown();

  Host& host_;
  QQmlPropertyMap widgets_;
  QString notice_;
  int scene_ = -1;
  // Counts the scenes followed, so a change can tell whether its widget outlived it.
  unsigned long followed_ = 0;
  std::set<std::string> changed_;
  NoticeQueue notices_;
  QTimer noticeTimer_;
  std::function<void()> frameRunner_;
};

}  // namespace zr::ui
