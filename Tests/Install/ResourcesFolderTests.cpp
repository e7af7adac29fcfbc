#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Platform/Resources.hpp"
#include "Support/TempFolder.hpp"

namespace fs = std::filesystem;
using plumi::platform::resourcesFolderFor;

// Where a program looks for its fonts and symbols, from where it lies: its
// prefix's share/tamboro, then Resources beside it, and the checkout's
// Resources only for a program inside the build folder it was built in.
TEST(ResourcesFolder, FoundFromTheExecutablesPlace) {
    testsupport::TempFolder temp;
    const fs::path root = temp.path();
    const fs::path source = root / "clone/Resources";
    const fs::path build = root / "clone/build";
    for (const auto& folder : {source, build / "Tests/Platform", root / "prefix/bin", root / "prefix/share/tamboro",
                               root / "copied/bin", root / "beside/Resources", root / "bare/bin"})
        fs::create_directories(folder);

    struct Case {
        fs::path executable;
        fs::path expected;
    };
    const Case cases[] = {
        {root / "prefix/bin/tamboro", root / "prefix/share/tamboro"},
        {root / "beside/tamboro", root / "beside/Resources"},
        {build / "tamboro", source},
        {build / "Tests/Platform/PlatformTests", source},
        // A copy of the build's program elsewhere never reads the checkout.
        {root / "copied/bin/tamboro", {}},
        {root / "bare/bin/tamboro", {}},
        {{}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(resourcesFolderFor(c.executable, build, source), c.expected) << c.executable;

    // A build folder whose name starts like another's is not that folder.
    fs::create_directories(root / "clone/build-other");
    EXPECT_EQ(resourcesFolderFor(root / "clone/build-other/tamboro", build, source), fs::path());
    // The checkout's folder only while it exists.
    fs::remove_all(source);
    EXPECT_EQ(resourcesFolderFor(build / "tamboro", build, source), fs::path());
}
