/*
 * Checks the Qt model that presents a ViewTable to table views: texts, alignment, titles, group
 * fonts and resets. A table of two rows held in memory is the source, and the model reads it
 * through a pointer, so changes to the rows go through changeRows for the views to hear of them.
 */
#include "desktop/view_table_model.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTableView>
#include <array>
#include <string>
#include <vector>

#include "model/windows1252.h"
#include "platform/qt/qt_test_application.h"

namespace tilivakka::desktop {
namespace {

// Two columns, the second right-aligned; the rows' texts as given, the second row a group.
class FakeTable final : public ViewTable {
 public:
  std::span<const ViewColumn> columns() const override { return columns_; }
  int rowCount() const override { return static_cast<int>(rows.size()); }
  std::string cell(int row, int column) const override {
    return column == 0 ? rows[static_cast<std::size_t>(row)].first
                       : rows[static_cast<std::size_t>(row)].second;
  }
  bool isGroup(int row) const override { return row == 1; }

  // Public so that a test can change the rows inside the changeRows callback.
  std::vector<std::pair<std::string, std::string>> rows;

 private:
  // The texts are Windows-1252 bytes, \xE4 being ä, while the tests expect Unicode from the model.
  // A hex escape runs on as long as hex digits follow; here i and y end it.
  std::array<ViewColumn, 2> columns_{
      {{"P\xE4iv\xE4ys", CellAlignment::Left}, {"Summa", CellAlignment::Right}}};
};

class ViewTableModelTest : public platform::testing::QtWidgetTest {
 protected:
  ViewTableModelTest() {
    table_.rows = {{"Vuokra", "120,50"}, {"Yhteens\xE4", "-3,00"}};
    model_.setTable(&table_);
  }

  FakeTable table_;
  ViewTableModel model_;
};

TEST_F(ViewTableModelTest, ShowsTheCellsAsUnicodeWithTheirColumnsAlignment) {
  struct Case {
    int row, column;
    const char* text;
    Qt::Alignment horizontal;
  } cases[] = {
      {0, 0, "Vuokra", Qt::AlignLeft},
      {0, 1, "120,50", Qt::AlignRight},
      {1, 0, "Yhteensä", Qt::AlignLeft},
      {1, 1, "-3,00", Qt::AlignRight},
  };
  ASSERT_EQ(model_.rowCount(), 2);
  ASSERT_EQ(model_.columnCount(), 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const QModelIndex index = model_.index(c.row, c.column);
    EXPECT_EQ(model_.data(index).toString(), QString::fromUtf8(c.text));
    // The value may hold a vertical part as well, so only the horizontal bits are compared.
    const auto alignment = Qt::Alignment(model_.data(index, Qt::TextAlignmentRole).toInt());
    EXPECT_EQ(alignment & Qt::AlignHorizontal_Mask, c.horizontal);
  }
}

TEST_F(ViewTableModelTest, TitlesTheColumnsAndAlignsTheTitlesAsTheirCells) {
  EXPECT_EQ(model_.headerData(0, Qt::Horizontal).toString(), QString::fromUtf8("Päiväys"));
  EXPECT_EQ(model_.headerData(1, Qt::Horizontal).toString(), "Summa");
  EXPECT_EQ(Qt::Alignment(model_.headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt()) &
                Qt::AlignHorizontal_Mask,
            Qt::AlignRight);
  // A row title or a column past the last gives an invalid QVariant, not an empty text.
  EXPECT_FALSE(model_.headerData(0, Qt::Vertical).isValid());
  EXPECT_FALSE(model_.headerData(2, Qt::Horizontal).isValid());
}

TEST_F(ViewTableModelTest, DrawsGroupRowsBoldInTheViewsFont) {
  QFont font("Sans", 11);
  model_.setFont(font);
  // An ordinary row names no font and is left to the view's own. The group row gets the font set
  // above, made bold, with its 11 points kept.
  EXPECT_FALSE(model_.data(model_.index(0, 0), Qt::FontRole).isValid());
  const QFont group = model_.data(model_.index(1, 1), Qt::FontRole).value<QFont>();
  EXPECT_TRUE(group.bold());
  EXPECT_EQ(group.pointSize(), 11);
}

TEST_F(ViewTableModelTest, ARowChangeResetsTheViewsOnceAndNoTableShowsNothing) {
  QTableView view;
  view.setModel(&model_);
  // The constructor's setTable came before the spy, so the count starts from 0.
  QSignalSpy resets(&model_, &QAbstractItemModel::modelReset);
  model_.changeRows([this] { table_.rows.push_back({"Kassa", "1,00"}); });
  EXPECT_EQ(resets.count(), 1);
  EXPECT_EQ(view.model()->rowCount(), 3);
  EXPECT_EQ(view.model()->index(2, 0).data().toString(), "Kassa");

  FakeTable other;
  // The switch to another table and the filling of its rows share one reset, so the count goes
  // from 1 to 2.
  model_.changeRows(&other, [&other] { other.rows = {{"Pankki", "2,00"}}; });
  EXPECT_EQ(resets.count(), 2) << "one reset for the rows and the table they are in";
  EXPECT_EQ(view.model()->rowCount(), 1);
  EXPECT_EQ(view.model()->index(0, 0).data().toString(), "Pankki");

  // Without a table the model is empty instead of failing. It also lets go of other, a local that
  // is destroyed before model_.
  model_.setTable(nullptr);
  EXPECT_EQ(resets.count(), 3);
  EXPECT_EQ(model_.rowCount(), 0);
  EXPECT_EQ(model_.columnCount(), 0);
  EXPECT_FALSE(model_.headerData(0, Qt::Horizontal).isValid());
}

}  // namespace
}  // namespace tilivakka::desktop
