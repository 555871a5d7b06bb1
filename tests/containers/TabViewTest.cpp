/*
 * Checks that a tab view keeps only its selected page as a subview, resized to fill the tab view
 * on each layout. Selecting by index swaps which page is attached. Identifier lookup matches the
 * stored integer, and selecting a page the tab view does not hold leaves the selection alone.
 */
#include "platform/ui/TabView.h"

#include <gtest/gtest.h>

#include "SizedView.h"

using namespace pellora::platform;

TEST(TabView, ShowsOnlyTheSelectedPageFillingTheTabView) {
  auto tabs = std::make_shared<TabView>(Rect(0, 0, 120, 80));
  auto first = std::make_shared<TabViewItem>(std::int64_t{0});
  auto second = std::make_shared<TabViewItem>(std::int64_t{1});
  tabs->addTabViewItem(first);
  tabs->addTabViewItem(second);
  EXPECT_EQ(tabs->selectedTabViewItem(), first.get());
  tabs->layoutSubtreeIfNeeded();
  EXPECT_EQ(tabs->subviews().size(), 1u);
  EXPECT_EQ(first->view()->frame(), Rect(0, 0, 120, 80));

  tabs->selectTabViewItemAtIndex(1);
  tabs->setFrameSize(Size{200, 90});
  tabs->layoutSubtreeIfNeeded();
  ASSERT_EQ(tabs->subviews().size(), 1u);
  EXPECT_EQ(tabs->subviews().front().get(), second->view());
  EXPECT_EQ(second->view()->frame(), Rect(0, 0, 200, 90));
  EXPECT_EQ(first->view()->superview(), nullptr);
  EXPECT_EQ(tabs->indexOfTabViewItemWithIdentifier(std::int64_t{1}), 1u);
  // The lookup compares the identifier's type as well as its content, so the string "1" finds
  // nothing beside the integer 1.
  EXPECT_EQ(tabs->indexOfTabViewItemWithIdentifier(std::string("1")), std::nullopt);

  // A page of another tab view does not change the selection.
  TabViewItem stranger;
  tabs->selectTabViewItem(&stranger);
  EXPECT_EQ(tabs->selectedTabViewItem(), second.get());
}
