/*
 * Checks three static platform services: haptic impacts, which are counted and logged, network
 * reachability, which can be pinned to an answer, and the opening of web addresses through a
 * replaceable launcher. The services keep their state between tests, so each test or its fixture
 * restores what it has changed.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/services/browser.h"
#include "engine/services/haptics.h"
#include "engine/services/network.h"

using namespace engine;

TEST(Haptics, ImpactsAreCountedAndLoggedUnlessSwitchedOff) {
    Haptics::ResetCounts();
    Haptics::SetEnabled(true);
    LogCapture log;
    Haptics::Light();
    Haptics::Heavy();
    Haptics::Heavy();
    EXPECT_EQ(Haptics::count(HapticImpact::Light), 1);
    EXPECT_EQ(Haptics::count(HapticImpact::Medium), 0);
    EXPECT_EQ(Haptics::count(HapticImpact::Heavy), 2);
    EXPECT_TRUE(log.Contains("heavy", LogLevel::Debug));
    Haptics::SetEnabled(false);
    Haptics::Medium();
    // One light and two heavy impacts; the medium one came while haptics were off and is not
    // counted.
    EXPECT_EQ(Haptics::totalCount(), 3);
    Haptics::SetEnabled(true);
    Haptics::ResetCounts();
}

TEST(Network, OverridePinsTheAnswerUntilCleared) {
    Network::SetOverride(NetworkReachability::NotReachable);
    EXPECT_EQ(Network::reachability(), NetworkReachability::NotReachable);
    EXPECT_FALSE(Network::reachable());
    Network::SetOverride(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_TRUE(Network::reachable());
    Network::SetOverride(std::nullopt);
    // The result depends on the machine, so the test only rules out the value pinned last, which
    // would show up if the override were still in force.
    auto probed = Network::reachability();  // whatever this machine has
    EXPECT_NE(probed, NetworkReachability::ReachableViaCarrierDataNetwork);
}

namespace {
class BrowserTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Browser::SetLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
    }
    // The launcher captures the fixture, so it must be removed before the fixture is destroyed.
    void TearDown() override { Browser::SetLauncher(nullptr); }
    std::vector<std::vector<std::string>> launched;
};
}  // namespace

TEST_F(BrowserTest, OnlyHttpAndHttpsAddressesAreOpened) {
    LogCapture log;
    // The entries fail for different reasons: another scheme, no scheme, no host, or a space or
    // line break somewhere in the text.
    for (const char* bad :
         {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com", "https://",
          "http:///path", "example.com", "", "https://example.com/a b",
          "https://example.com/\n--flag", " https://example.com", "mailto:a@b.c"}) {
        EXPECT_FALSE(Browser::OpenURL(bad)) << bad;
    }
    EXPECT_TRUE(launched.empty());
    EXPECT_TRUE(log.Contains("file:///etc/passwd", LogLevel::Warning));
    // The scheme is matched without regard to case.
    EXPECT_TRUE(Browser::OpenURL("HTTPS://Example.com/privacy"));
    EXPECT_TRUE(Browser::OpenURL("http://example.com"));
    EXPECT_EQ(launched.size(), 2u);
}

TEST_F(BrowserTest, ShellCharactersStayInsideTheSingleArgument) {
    const std::string url = "https://example.com/?q=$(touch${IFS}/tmp/x);echo`id`|cat&x='y'\"";
    EXPECT_TRUE(Browser::OpenURL(url));
    ASSERT_EQ(launched.size(), 1u);
    // The program and the address are separate arguments, and the address arrives exactly as
    // given, with no quoting added.
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", url}));
}

TEST_F(BrowserTest, AFailedLaunchIsReported) {
    // Replaces the recording launcher of the fixture; its false becomes the result of OpenURL.
    Browser::SetLauncher([](const std::vector<std::string>&) { return false; });
    LogCapture log;
    EXPECT_FALSE(Browser::OpenURL("https://example.com"));
    EXPECT_TRUE(log.Contains("xdg-open", LogLevel::Warning));
}
