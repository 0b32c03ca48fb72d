#include "tools/corvid/remote/Address.h"

#include <gtest/gtest.h>

namespace Corvid::Tool {
namespace {

struct Shown {
    const char* path;
    const char* shown;
    bool isAddress;
};
void PrintTo(const Shown& each, std::ostream* out) { *out << each.path; }

class AnAddress : public ::testing::TestWithParam<Shown> {};

TEST_P(AnAddress, isShownWithoutSecrets) {
    EXPECT_EQ(withoutSecrets(GetParam().path), GetParam().shown);
    EXPECT_EQ(isAddress(GetParam().path), GetParam().isAddress);
}

INSTANTIATE_TEST_SUITE_P(
    , AnAddress,
    ::testing::Values(Shown{"https://host/a.mxf", "https://host/a.mxf", true},
                      Shown{"HTTP://host:8080/a.mxf", "HTTP://host:8080/a.mxf", true},
                      Shown{"https://host/a.mxf?key=1&x=@y#z", "https://host/a.mxf", true},
                      Shown{"https://host/a.mxf#z?key=1", "https://host/a.mxf", true},
                      Shown{"https://host?key=1", "https://host", true},
                      Shown{"https://user:word@host/a.mxf", "https://host/a.mxf", true},
                      Shown{"https://user:w@rd@host/a@b.mxf", "https://host/a@b.mxf", true},
                      Shown{"https://user@", "https://", true}, Shown{"https://", "https://", true},
                      Shown{"http:///user:word@host/a?key", "http:///host/a", true},
                      Shown{"http://user:wo/rd@host/a", "http://...", true},
                      Shown{"http://user:wo?rd@host/a", "http://...", true},
                      Shown{"http://user:12@host:80/a", "http://host:80/a", true},
                      Shown{"http://[::1]:80/a?b", "http://[::1]:80/a", true},
                      Shown{"http://[::1]/a?b", "http://[::1]/a", true},
                      Shown{"https://host/@/a.mxf", "https://host/@/a.mxf", true},
                      Shown{"https:/host?key", "https:/host?key", false},
                      Shown{"./https://host?key", "./https://host?key", false},
                      Shown{"ftp://user@host/a.mxf", "ftp://user@host/a.mxf", false},
                      Shown{"", "", false}, Shown{"a?b#c@d.mxf", "a?b#c@d.mxf", false}));

struct Leads {
    const char* from;
    const char* to;
    const char* next;
};
void PrintTo(const Leads& each, std::ostream* out) { *out << each.from << " to " << each.to; }

class ARedirect : public ::testing::TestWithParam<Leads> {};

TEST_P(ARedirect, keepsTheUserOnOneServer) {
    EXPECT_EQ(withUserOf(GetParam().from, GetParam().to), GetParam().next);
}

INSTANTIATE_TEST_SUITE_P(
    , ARedirect,
    ::testing::Values(Leads{"https://u:w@host/a", "https://host/b?c", "https://u:w@host/b?c"},
                      Leads{"https://u:w@host/a", "https://other/b", "https://other/b"},
                      Leads{"https://u:w@host/a", "https://host:444/b", "https://host:444/b"},
                      Leads{"http://u:w@host/a", "https://host/b", "https://host/b"},
                      Leads{"https://u:w@host/a", "https://v:x@host/b", "https://v:x@host/b"},
                      Leads{"https://host/a", "https://host/b", "https://host/b"},
                      Leads{"https://host/a@c", "https://host/b", "https://host/b"}));

} // namespace
} // namespace Corvid::Tool
