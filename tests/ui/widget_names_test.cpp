// Every widget the screens show is one their scene has: a name that is missing shows nothing and
// takes nothing, with no word in any log.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <map>
#include <set>

#include "app_window.hpp"

namespace zr::ui {
namespace {

// The properties through which the QML names a core widget.
const char* const kWidgetProperties[] = {"widget",  "panel",       "mirror",     "field",
                                         "current", "shownWidget", "markWidget", "image"};

class WidgetNamesTest : public AppWindowTest {
 protected:
  // What the items of the screen shown now name, each with the item for the message.
  static void collect(QQuickItem* item, std::vector<std::pair<std::string, std::string>>& names) {
    for (const char* property : kWidgetProperties) {
      const QVariant value = item->property(property);
      if (value.typeId() != QMetaType::QString || value.toString().isEmpty()) continue;
      names.emplace_back(item->objectName().toStdString() + "." + property,
                         value.toString().toStdString());
    }
    for (QQuickItem* child : item->childItems()) collect(child, names);
  }

  // Shows scene `index`; lists each name its items use that it has no widget for.
  std::vector<std::string> missingOn(int index, std::size_t& checked) {
    app_->host().loadScene(index);
    EXPECT_TRUE(waitFor([&] { return app_->host().sceneIndex() == index; }));
    QTest::qWait(50);
    makeEveryLoaded();
    std::vector<std::pair<std::string, std::string>> names;
    collect(window_->contentItem(), names);
    checked += names.size();
    const WidgetRegistry& widgets = app_->host().scene()->widgets();
    std::vector<std::string> missing;
    for (const auto& [where, name] : names)
      if (!widgets.find(name)) missing.push_back(name + " (from " + where + ")");
    for (auto& [name, found] : literals_)
      if (widgets.find(name)) found = true;
    return missing;
  }

  // Names written out in the QML, so one in a part no walk reaches is checked too.
  void readLiterals() {
    QString properties;
    for (const char* property : kWidgetProperties)
      properties += (properties.isEmpty() ? "" : "|") + QString::fromUtf8(property);
    const QRegularExpression pattern(
        QStringLiteral(R"re(^\s*(%1):\s*"([^"]+)"\s*$)re").arg(properties),
        QRegularExpression::MultilineOption);
    QDirIterator files(QStringLiteral(":/ZoneRemote"), {QStringLiteral("*.qml")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
      QFile file(files.next());
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      const QString text = QString::fromUtf8(file.readAll());
      for (const auto& match : pattern.globalMatch(text))
        literals_.emplace(match.captured(2).toStdString(), false);
    }
  }

  std::map<std::string, bool> literals_;
};

TEST_F(WidgetNamesTest, EveryWidgetTheScreensNameExistsInTheirScene) {
  open("127.0.171.2");
  readLiterals();
  // A read that found nothing would pass for the wrong reason.
  ASSERT_GT(literals_.size(), 30u);

  std::size_t checked = 0;
  for (int index : {kMainSceneIndex, kOverviewSceneIndex, kGesturesSceneIndex, kPauseSceneIndex}) {
    SCOPED_TRACE("scene " + std::to_string(index));
    EXPECT_EQ(missingOn(index, checked), std::vector<std::string>{});
  }
  EXPECT_GT(checked, 100u);

  std::vector<std::string> nowhere;
  for (const auto& [name, found] : literals_)
    if (!found) nowhere.push_back(name);
  EXPECT_EQ(nowhere, std::vector<std::string>{});
}

}  // namespace
}  // namespace zr::ui
