// Every control on every screen calls an operation that its scene really has: a control whose
// operation is missing does nothing but write "no operation" to the debug log.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <map>
#include <set>

#include "app_window.hpp"

namespace zr::ui {
namespace {

// Properties through which the QML names what a control calls.
const char* const kCallProperties[] = {"operation", "finished", "closeOperation"};
// A held press goes to a component's pointer events, not to an operation.
constexpr const char* kPointerProperty = "hold";

// An empty operation: only the component must exist.
using Call = OperationName;

std::string describe(const Call& call) {
  return call.operation.empty() ? call.component : call.component + "." + call.operation;
}

class OperationsTest : public AppWindowTest {
 protected:
  // As the bridge's calls name them.
  Call parse(const std::string& text) { return app_->host().operationName(text); }
  bool exists(const Call& call) {
    Component* component = app_->host().scene()->component(call.component);
    return component && (call.operation.empty() || component->operation(call.operation));
  }

  // What the controls of the screen shown now call, each with its item for the message.
  void collect(QQuickItem* item, std::vector<std::pair<std::string, Call>>& calls) {
    const std::string where = item->objectName().toStdString();
    for (const char* property : kCallProperties) {
      const QString value = item->property(property).toString();
      if (!value.isEmpty()) calls.emplace_back(where, parse(value.toStdString()));
    }
    const QString held = item->property(kPointerProperty).toString();
    if (!held.isEmpty()) calls.emplace_back(where, Call{held.toStdString(), {}});
    for (QQuickItem* child : item->childItems()) collect(child, calls);
  }

  // Shows scene `index` and lists every control call it cannot carry out.
  std::vector<std::string> missingOn(int index, std::size_t& checked) {
    app_->host().loadScene(index);
    EXPECT_TRUE(waitFor([&] { return app_->host().sceneIndex() == index; }));
    QTest::qWait(50);
    makeEveryLoaded();
    std::vector<std::pair<std::string, Call>> calls;
    collect(window_->contentItem(), calls);
    checked += calls.size();
    std::vector<std::string> missing;
    for (const auto& [where, call] : calls)
      if (!exists(call)) missing.push_back(describe(call) + " (from " + where + ")");
    seen_.push_back(index);
    for (const auto& [text, call] : literals_)
      if (exists(call)) found_.insert(text);
    return missing;
  }

  // Calls written out in the QML's own handlers rather than in a control's property.
  void readLiterals() {
    const QRegularExpression pattern(QStringLiteral(R"(Bridge\.(call|pointer)\("([^"]+)\")"));
    QDirIterator files(QStringLiteral(":/ZoneRemote"), {QStringLiteral("*.qml")});
    while (files.hasNext()) {
      QFile file(files.next());
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      const QString text = QString::fromUtf8(file.readAll());
      for (const auto& match : pattern.globalMatch(text)) {
        const std::string name = match.captured(2).toStdString();
        literals_[name] =
            match.captured(1) == QStringLiteral("pointer") ? Call{name, {}} : parse(name);
      }
    }
  }

  std::map<std::string, Call> literals_;
  std::set<std::string> found_;
  std::vector<int> seen_;
};

TEST_F(OperationsTest, EveryControlOnEveryScreenCallsAnOperationItsSceneHas) {
  open("127.0.171.1");
  readLiterals();
  ASSERT_FALSE(literals_.empty());

  std::size_t checked = 0;
  for (int index : {kMainSceneIndex, kOverviewSceneIndex, kGesturesSceneIndex, kPauseSceneIndex}) {
    SCOPED_TRACE("scene " + std::to_string(index));
    EXPECT_EQ(missingOn(index, checked), std::vector<std::string>{});
  }
  // A walk that found nothing would pass for the wrong reason.
  EXPECT_GT(checked, 100u);

  std::vector<std::string> unresolved;
  for (const auto& [text, call] : literals_)
    if (!found_.count(text)) unresolved.push_back(text);
  EXPECT_EQ(unresolved, std::vector<std::string>{});
}

}  // namespace
}  // namespace zr::ui
