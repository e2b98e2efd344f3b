// The game's fixed arrays start zero-filled whatever they hold (the numeric ones straight from
// calloc, the rest value-initialised), a fresh array never sees what an earlier one left behind,
// and fill covers exactly its range.
#include "app/fixed_array.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

template <typename Array>
void ExpectAllZero(const Array& a) {
  for (int i = 0; i < Array::size(); i++) {
    if (a[i] != decltype(+a[i]){}) {
      ADD_FAILURE() << "element " << i << " is not zero";
      return;
    }
  }
}

TEST(FixedArray, StartsZeroFilledForEveryKindOfElement) {
  ExpectAllZero(FixedArray<float, 5000000>("store"));  // as large as the grid store
  ExpectAllZero(FixedArray<int, 1300>("records"));
  ExpectAllZero(FixedArray<bool, 256>("badges"));
  FixedArray<std::string, 4> texts("texts");
  for (int i = 0; i < texts.size(); i++) EXPECT_TRUE(texts[i].empty());
}

TEST(FixedArray, ANewArrayDoesNotSeeWhatAFreedOneHeld) {
  for (int round = 0; round < 3; round++) {
    auto a = std::make_unique<FixedArray<float, 300000>>("grid");
    ExpectAllZero(*a);
    a->fill(7.5f);
  }
}

TEST(FixedArray, FillCoversItsInclusiveRangeOnly) {
  FixedArray<int, 10> a("a");
  a.fill(2, 5, 9);
  const int expected[10] = {0, 0, 9, 9, 9, 9, 0, 0, 0, 0};
  for (int i = 0; i < 10; i++) EXPECT_EQ(a[i], expected[i]) << "at " << i;
  a.fill(1);
  for (int i = 0; i < 10; i++) EXPECT_EQ(a[i], 1) << "at " << i;
}

}  // namespace
