/*
 * Checks the layout helpers. AlignItems places each item by its alignment kind and returns one
 * rectangle per item, in input order. ScaleLength and ScaleMargins convert design pixels to a DPI.
 * FitWordsWithEllipsis shortens a text at word ends against a measure the caller supplies.
 * Expected rectangles are written as {left, top, right, bottom}.
 */
#include "toolkit/tkLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds an item with only alignment, size and margins set; every other field keeps TLayoutItem's
// defaults, so tests set visibility, position or keepHeight afterwards.
TLayoutItem Item(TAlign align, int width, int height, TMargins margins = {}) {
  TLayoutItem item;
  item.align = align;
  item.width = width;
  item.height = height;
  item.margins = margins;
  return item;
}

// A 400 by 300 container at the origin; tests that need another container pass it directly.
const TRect Client{0, 0, 400, 300};

TEST(AlignItems, EachKindTakesItsEdgeOfWhatIsLeftAndClientFillsTheRest) {
  // A wizard page: header and bar, buttons at both ends of the bar, a page between.
  const std::vector<TLayoutItem> items{
      Item(TAlign::Top, 0, 50, {3, 3, 3, 3}),  Item(TAlign::Bottom, 0, 30, {3, 3, 3, 3}),
      Item(TAlign::Left, 75, 0, {4, 4, 4, 4}), Item(TAlign::Right, 75, 0, {4, 4, 4, 4}),
      Item(TAlign::Right, 60, 0),              Item(TAlign::Client, 0, 0, {1, 2, 3, 4}),
  };
  // Margins run left, top, right, bottom. After top (0..56), bottom (264..300), left (0..83) and
  // both right items (317..400, then 257..317), the remainder is x 83..257, y 56..264, and client
  // margins {1, 2, 3, 4} turn it into {84, 58, 254, 260}.
  const std::vector<TRect> expected{
      {3, 3, 397, 53},       // top, inside its margins
      {3, 267, 397, 297},    // bottom
      {4, 60, 79, 260},      // left, full height of what is left between top and bottom
      {321, 60, 396, 260},   // the first right item is the outermost
      {257, 56, 317, 264},   // the next one to its left
      {84, 58, 254, 260},    // client: the remainder less its margins
  };
  EXPECT_EQ(AlignItems(Client, {}, items), expected);
}

// Placement goes Top, Bottom, then Client, but the result keeps the input order: the Client item
// listed first still gets only the band 25..280 that both Top items and the Bottom one leave.
TEST(AlignItems, KindsArePlacedInTheirOrderWhateverTheCreationOrder) {
  const std::vector<TLayoutItem> items{Item(TAlign::Client, 0, 0), Item(TAlign::Bottom, 0, 20),
                                       Item(TAlign::Top, 0, 10), Item(TAlign::Top, 0, 15)};
  const std::vector<TRect> rects = AlignItems(Client, {}, items);
  EXPECT_EQ(rects[2], (TRect{0, 0, 400, 10}));
  EXPECT_EQ(rects[3], (TRect{0, 10, 400, 25})) << "a later Top item stacks below the earlier one";
  EXPECT_EQ(rects[1], (TRect{0, 280, 400, 300}));
  EXPECT_EQ(rects[0], (TRect{0, 25, 400, 280}));
}

TEST(AlignItems, InvisibleItemsTakeNoSpace) {
  std::vector<TLayoutItem> items{Item(TAlign::Top, 0, 40), Item(TAlign::Top, 0, 30), Item(TAlign::Client, 0, 0)};
  items[0].visible = false;
  const std::vector<TRect> rects = AlignItems(Client, {}, items);
  EXPECT_EQ(rects[0], TRect{});
  EXPECT_EQ(rects[1], (TRect{0, 0, 400, 30}));
  EXPECT_EQ(rects[2], (TRect{0, 30, 400, 300}));
}

// Padding {8, 18, 8, 6} shrinks the container {10, 10, 210, 110} to {18, 28, 202, 104} for the
// Client item. The None item is only offset from the container's corner, (10 + 8, 10 + 20), and
// keeps its own 100 by 23 size.
TEST(AlignItems, PaddingKeepsAlignedItemsInsideButNotFreelyPlacedOnes) {
  std::vector<TLayoutItem> items{Item(TAlign::Client, 0, 0), Item(TAlign::None, 100, 23)};
  items[1].left = 8;
  items[1].top = 20;
  const std::vector<TRect> rects = AlignItems({10, 10, 210, 110}, {8, 18, 8, 6}, items);
  EXPECT_EQ(rects[0], (TRect{18, 28, 202, 104}));
  EXPECT_EQ(rects[1], (TRect{18, 30, 118, 53})) << "relative to the container's origin";
}

// The slot is 34 high less margins 4 and 4, so 26. The 24-high item gets top 4 + (26 − 24) / 2 =
// 5, and the 48-high one gets 4 + (26 − 48) / 2 = −7.
TEST(AlignItems, KeptHeightIsCentredInTheSideSlot) {
  std::vector<TLayoutItem> items{Item(TAlign::Right, 75, 24, {4, 4, 4, 4}), Item(TAlign::Left, 48, 48, {8, 4, 8, 4})};
  items[0].keepHeight = true;
  items[1].keepHeight = true;
  const std::vector<TRect> rects = AlignItems({0, 0, 300, 34}, {}, items);
  EXPECT_EQ(rects[0], (TRect{221, 5, 296, 29}));
  EXPECT_EQ(rects[1], (TRect{8, -7, 56, 41})) << "taller than its slot: centred, overhanging both ends";
}

// Two Top items of 80 already exceed the 100-high container, and the Left item is wider than it,
// so every later size has to stop at zero.
TEST(AlignItems, NoSizeGoesNegativeWhenTheSpaceRunsOut) {
  const std::vector<TLayoutItem> items{Item(TAlign::Top, 0, 80), Item(TAlign::Top, 0, 80),
                                       Item(TAlign::Left, 500, 0, {10, 0, 10, 0}), Item(TAlign::Client, 0, 0, {5, 5, 5, 5})};
  for (const TRect& r : AlignItems({0, 0, 100, 100}, {}, items)) {
    EXPECT_GE(r.Width(), 0);
    EXPECT_GE(r.Height(), 0);
  }
}

TEST(ScaleLength, RoundsToTheNearestPixelHalvesAwayFromZero) {
  struct TCase {
    int length, dpi, expected;
  };
  for (const TCase& c : {TCase{3, 96, 3}, TCase{3, 144, 5}, TCase{276, 144, 414}, TCase{75, 120, 94},
                         TCase{24, 144, 36}, TCase{-3, 144, -5}, TCase{8, 72, 6}})
    EXPECT_EQ(ScaleLength(c.length, c.dpi), c.expected) << c.length << " at " << c.dpi;
  // ScaleMargins scales each side the same way: top 8 at 144 gives 12.
  EXPECT_EQ(ScaleMargins({3, 8, 3, 4}, 144).top, 12);
}

TEST(FitWordsWithEllipsis, CutsAfterTheLastWordThatFits) {
  // A measure that lets through texts of at most `room` characters.
  const auto within = [](size_t room) { return [room](const std::wstring& text) { return text.size() <= room; }; };
  // The measure counts characters, so each cut can be counted: room 16 fits exactly "Click on
  // next..." and room 11 fits "Click on...".
  const std::wstring text = L"Click on next to review your settings.";
  struct TCase {
    size_t room;
    std::wstring expected;
  };
  // When not even the first word plus the ellipsis fits, the result is the bare ellipsis. Room 0
  // shows it is returned even though it does not fit itself.
  for (const TCase& c : {TCase{100, text}, TCase{text.size(), text}, TCase{text.size() - 1, L"Click on next to review your..."},
                         TCase{16, L"Click on next..."}, TCase{11, L"Click on..."}, TCase{5, L"..."}, TCase{0, L"..."}})
    EXPECT_EQ(FitWordsWithEllipsis(text, within(c.room)), c.expected) << "room " << c.room;
  // Two blanks follow the kept word, and the result keeps neither of them.
  EXPECT_EQ(FitWordsWithEllipsis(L"a  bcd", within(5)), L"a...") << "no blank before the ellipsis";
  EXPECT_EQ(FitWordsWithEllipsis(L"Unbreakable", within(5)), L"...");
}

}  // namespace
