// Libraries opened on first use: a present one binds its functions, a missing library or
// function says why instead of failing later.
#include <gtest/gtest.h>
#include <libxml/xmlversion.h>

#include <string>

#include "engine/DynamicLibrary.h"

namespace engine {
namespace {

TEST(DynamicLibraryTest, BindsWhatIsThereAndNamesWhatIsNot) {
  struct Case {
    const char* soname;
    const char* function;
    bool loaded;
    bool bound;
  };
  const Case cases[] = {
      {"libxml2.so.2", "xmlCheckVersion", true, true},
      {"libxml2.so.2", "xmlNoSuchFunction", true, false},
      {"libvalomir-absent.so.9", "xmlCheckVersion", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.soname) + " " + c.function);
    DynamicLibrary lib(c.soname);
    EXPECT_EQ(lib.loaded(), c.loaded);
    decltype(&::xmlCheckVersion) fn = nullptr;
    EXPECT_EQ(lib.bind(fn, c.function), c.bound);
    EXPECT_EQ(fn != nullptr, c.bound);
    EXPECT_EQ(lib.error().empty(), c.bound) << lib.error();
    if (!c.loaded) {
      EXPECT_NE(lib.error().find("libvalomir-absent"), std::string::npos);
    }
  }
}

// A library already loaded (here: linked into this test) is shared, not loaded twice with
// state of its own.
TEST(DynamicLibraryTest, ALoadedLibraryIsShared) {
  DynamicLibrary lib("libxml2.so.2");
  decltype(&::xmlCheckVersion) check = nullptr;
  ASSERT_TRUE(lib.bind(check, "xmlCheckVersion")) << lib.error();
  EXPECT_EQ(check, &::xmlCheckVersion);
  EXPECT_NE(lib.symbol("xmlFree"), nullptr) << "variables are found as well";
}

}  // namespace
}  // namespace engine
