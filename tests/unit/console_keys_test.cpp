// The console's key services over a keyboard that is gone for good: the
// program must still end, never spin discarding the Alt-X that stands for it.
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/headless.h"

namespace {

// A host whose terminal hung up: a key is always waiting, and it is Alt-X.
class HungUpHost : public console::HeadlessHost {
 public:
  bool KeyWaiting() override { return true; }
  std::uint8_t ReadKeyByte() override {
    ++reads;
    return (reads % 2) ? 0 : 45;
  }
  bool KeyboardGone() override { return true; }
  int reads = 0;
};

TEST(ConsoleKeys, DiscardingKeysOfAKeyboardThatIsGoneEndsAndLeavesItsAltX) {
  HungUpHost host;
  console::Start(host);
  console::DiscardKeys();
  EXPECT_EQ(host.reads, 0);
  EXPECT_TRUE(console::KeyPressed());
  EXPECT_EQ(console::ReadKey(), 0);
  EXPECT_EQ(console::ReadKey(), 45);
  console::Stop();
}

TEST(ConsoleKeys, DiscardingKeysTakesEveryWaitingKey) {
  console::HeadlessHost host;
  console::Start(host);
  host.AddText("abc");
  host.AddExtended(59);
  console::DiscardKeys();
  EXPECT_FALSE(console::KeyPressed());
  console::Stop();
}

}  // namespace
