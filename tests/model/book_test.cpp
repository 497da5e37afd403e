#include "model/book.h"

#include <gtest/gtest.h>

namespace tilivakka {
namespace {

TEST(Book, Placeholder) { EXPECT_EQ(Book{}.accountCount(), 0); }

}  // namespace
}  // namespace tilivakka
