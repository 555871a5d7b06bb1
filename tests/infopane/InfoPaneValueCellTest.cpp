// The info pane's value cell: the display form of each combined value, relabelling once the late
// values have arrived (once per burst, not once per file), the divergence colour, and a cell that
// is gone leaving nothing registered behind.
#include <gtest/gtest.h>

#include "InfoPaneTesting.h"
#include "platform/ui/Color.h"
#include "views/infopane/InfoPaneTableCellView.h"

namespace pellora {
namespace {

using platform::Color;
using Cell = InfoPaneTableCellView;
using Combined = CombinedValuesWrapper;

class InfoPaneValueCellTest : public testing::InfoPaneTestBase {
 protected:
  std::shared_ptr<Node> city(std::optional<std::string> name) {
    return name ? file({{"City", *name}}) : file({});
  }
};

TEST_F(InfoPaneValueCellTest, EachCombinedValueHasItsDisplayForm) {
  struct Case {
    Combined combined;
    std::string text;
    Color color;
  };
  const std::vector<Case> cases = {
      {Combined::SingleValue{"Paris", false}, "Paris", Color::textColor()},
      {Combined::SingleValue{"<misc>", false}, "<misc>", Color::textColor()},
      {Combined::SingleValue{"Paris", true}, "Multiple Values: ( Paris, n/a )", Color::grayColor()},
      {Combined::MultipleValues{{"Paris", "Lyon", "Nice"}, false}, "Multiple Values: ( Paris, Lyon, Nice )",
       Color::grayColor()},
      {Combined::MultipleValues{{"Paris", "Lyon"}, true}, "Multiple Values: ( Paris, Lyon, n/a )", Color::grayColor()},
      {Combined::MultipleValues{{"Paris", "Lyon", "Nice"}, true}, "<misc>", Color::grayColor()},
      {Combined::MultipleValues{{"Paris", "Lyon", "Nice", "Metz"}, false}, "<misc>", Color::grayColor()},
      {Combined::MultipleValues{{"Lyon\n", "Metz"}, false}, "Multiple Values: ( Lyon, Metz )",
       Color::grayColor()},
      {Combined::NoValue{}, "n/a", Color::grayColor()},
      {Combined::Waiting{}, "waiting\u2026", Color::lightGrayColor()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cell::displayForm(c.combined), (Cell::DisplayForm{c.text, c.color})) << c.text;
  }
}

TEST_F(InfoPaneValueCellTest, CellsCombineTheCitiesOfTheSelectedFiles) {
  struct Case {
    std::vector<std::optional<std::string>> cities;
    std::string text;
    Color color;
  };
  const std::vector<Case> cases = {
      {{"Paris"}, "Paris", Color::textColor()},
      {{"Paris", "Paris"}, "Paris", Color::textColor()},
      {{"Paris", std::nullopt}, "Multiple Values: ( Paris, n/a )", Color::grayColor()},
      {{"Paris", "Lyon", "Nice"}, "Multiple Values: ( Paris, Lyon, Nice )", Color::grayColor()},
      {{"Paris", "Lyon", "Nice", std::nullopt}, "<misc>", Color::grayColor()},
      {{"Paris", "Lyon", "Nice", "Metz"}, "<misc>", Color::grayColor()},
      {{std::nullopt, std::nullopt}, "n/a", Color::grayColor()},
      {{}, "n/a", Color::grayColor()},
  };
  for (const auto& c : cases) {
    std::vector<std::shared_ptr<Node>> nodes;
    for (const auto& name : c.cities) nodes.push_back(city(name));
    const auto cell = Cell::make(nodes, "City");
    main->drain();
    EXPECT_EQ(cell->nameLabel->stringValue(), c.text);
    EXPECT_EQ(cell->nameLabel->textColor(), c.color) << c.text;
    // The table sets the row's style on placement: the form's own colour stays.
    cell->setBackgroundStyle(platform::BackgroundStyle::normal);
    EXPECT_EQ(cell->nameLabel->textColor(), c.color) << c.text;
    for (const auto& node : nodes) EXPECT_EQ(node->dataObserverCount(MetadataSource::exifTool), 0u);
  }
}

// The GPS rows show a latitude or longitude as the editors do, with a sign and six decimals, whatever
// digits ExifTool reads back ("2.29448100008889", "1e-05"), alone and in a list; one too small for
// six decimals keeps its digits and hemisphere. The altitude shows as a plain decimal; other
// categories show their text as it is.
TEST_F(InfoPaneValueCellTest, GPSNumbersAreShownAsTheEditorsShowThem) {
  struct Case {
    std::string key;
    std::vector<std::string> values;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"GPSLatitude#", {"1e-05"}, "+0.000010"},
      {"GPSLongitude#", {"-1e-07"}, "-0.0000001"},
      {"XMPGPSLongitude#", {"-1e-07"}, "-0.0000001"},
      {"GPSAltitude#", {"2.5e-06"}, "0.0000025"},
      {"GPSLatitude#", {"1e-05", "48.8566"}, "Multiple Values: ( +0.000010, +48.856600 )"},
      {"GPSLatitude#", {"48.8566"}, "+48.856600"},
      {"GPSLatitude#", {"2.29448100008889"}, "+2.294481"},
      {"XMPGPSLatitude#", {"89.9999990000805"}, "+89.999999"},
      {"GPSLongitude#", {"-179.999999000081"}, "-179.999999"},
      {"GPSLongitude#", {"-179.999999000081", "-179.999999"}, "-179.999999"},
      {"GPSLatitude#", {"not a number"}, "not a number"},
      {"GPSLatitudeRef", {"South"}, "South"},
      {"City", {"1e-05"}, "1e-05"},
  };
  for (const auto& c : cases) {
    std::vector<std::shared_ptr<Node>> nodes;
    for (const auto& value : c.values) nodes.push_back(file({{c.key, value}}));
    const auto cell = Cell::make(nodes, c.key);
    main->drain();
    EXPECT_EQ(cell->nameLabel->stringValue(), c.text) << c.key;
    if (c.values.size() == 1) {
      EXPECT_EQ(cell->nameLabel->toolTip(), c.text) << "the tooltip shows the same";
    }
  }
}

// A cell that counts its relabellings: each one goes over all of its files.
class CountingCell : public Cell {
 public:
  using Cell::Cell;
  void configureLabel(std::shared_ptr<MultiNodeCombinedValuesRequest> request) override {
    ++relabellings;
    Cell::configureLabel(std::move(request));
  }
  int relabellings = 0;
};

// Files arriving one by one: the cell shows "waiting…" until the last has arrived, then the
// combined value, relabelled once for the whole burst: a relabelling per file would cost the
// square of the selection. Signals of files still unread, or of files already in, change nothing.
TEST_F(InfoPaneValueCellTest, WaitingCellsRelabelOnceWhenTheLastFileHasArrived) {
  testing::QueueHold hold;
  std::vector<std::shared_ptr<Node>> nodes;
  for (int i = 0; i < 300; ++i) nodes.push_back(unreadFile("late" + std::to_string(i) + ".jpg"));
  const auto cell = std::make_shared<CountingCell>(nodes, std::string("City"));
  cell->configureLabel(cell->createInitialValueRequest());
  EXPECT_EQ(cell->nameLabel->stringValue(), "waiting\u2026");
  EXPECT_EQ(cell->nameLabel->textColor(), Color::lightGrayColor());

  for (int i = 0; i < 5; ++i) nodes.back()->signalDataIsNowReady(MetadataSource::exifTool);  // still unread
  main->drain();
  const std::vector<std::string> cities = {"Paris", "Lyon"};
  for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
    arrive(nodes[i], {{"City", cities[i % 2]}});
    nodes[0]->signalDataIsNowReady(MetadataSource::exifTool);  // already in
    main->drain();
  }
  EXPECT_EQ(cell->nameLabel->stringValue(), "waiting\u2026");
  EXPECT_EQ(cell->relabellings, 1);

  arrive(nodes.back(), {});
  EXPECT_EQ(cell->nameLabel->stringValue(), "Multiple Values: ( Paris, Lyon, n/a )");
  EXPECT_EQ(cell->nameLabel->textColor(), Color::grayColor());
  EXPECT_EQ(cell->relabellings, 2);
  for (const auto& node : nodes) EXPECT_EQ(node->dataObserverCount(MetadataSource::exifTool), 0u);
  EXPECT_EQ(cell->requests.size(), 1u) << "one request per source";

  cell->update(MetadataSource::spotlight);  // no request of that source: nothing happens
  EXPECT_EQ(cell->relabellings, 2);
}

TEST_F(InfoPaneValueCellTest, ACellThatIsGoneLeavesNoRegistrationAndHearsNothing) {
  testing::QueueHold hold;
  const auto pending = unreadFile();
  std::weak_ptr<Cell> gone;
  {
    const auto cell = Cell::make({pending}, "City");
    gone = cell;
    EXPECT_GT(pending->dataObserverCount(MetadataSource::exifTool), 0u);
  }
  EXPECT_TRUE(gone.expired());
  EXPECT_EQ(pending->dataObserverCount(MetadataSource::exifTool), 0u);
  arrive(pending, {{"City", "Rome"}});  // must not reach the cell
}

TEST_F(InfoPaneValueCellTest, ADivergentXMPCopyIsOrangeUnlessTheRowIsHighlighted) {
  const auto divergent = file({{"XMPCity", "Parigi"}, {"CityDivergent", "1"}});
  const auto agreeing = file({{"XMPCity", "Paris"}});
  const auto cell = Cell::make({agreeing, divergent}, "XMPCity");
  EXPECT_EQ(cell->nameLabel->stringValue(), "Multiple Values: ( Paris, Parigi )");
  EXPECT_EQ(cell->nameLabel->textColor(), Color::systemOrangeColor());
  cell->setBackgroundStyle(platform::BackgroundStyle::emphasized);
  EXPECT_EQ(cell->nameLabel->textColor(), Color::white());
  cell->setBackgroundStyle(platform::BackgroundStyle::normal);
  EXPECT_EQ(cell->nameLabel->textColor(), Color::systemOrangeColor());

  const auto calm = Cell::make({agreeing}, "XMPCity");
  EXPECT_EQ(calm->nameLabel->textColor(), Color::textColor());
  const auto iptc = Cell::make({divergent}, "City");  // the flag colours the XMP copy only
  EXPECT_EQ(iptc->nameLabel->textColor(), Color::grayColor());
}

}  // namespace
}  // namespace pellora
