// The main of the widget test programs: no display is needed, since the offscreen platform is chosen
// before the application exists, and a dialog the scripted user cannot answer fails the running test.
#pragma once

#include "platform/vcl/ScriptedDialogs.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace offscreen_tests {

// The test program's own temporary folder, as the system's for it and the programs it starts: tests look
// at the temporary files a run leaves ("~FR*" names and the like), while ctest runs other test programs
// that make theirs at the same time. A test program started by a test (a fake partner that meets its
// test through a socket in the temporary folder) keeps the folder it was given.
class OwnTempFolder {
  public:
    OwnTempFolder() {
        if (::getenv("TALV_OWN_TMPDIR"))
            return;
        ::setenv("TALV_OWN_TMPDIR", "1", 1);
        std::string pattern = (std::filesystem::temp_directory_path() / "talv-run.XXXXXX").string();
        if (::mkdtemp(pattern.data())) {
            path_ = pattern;
            ::setenv("TMPDIR", path_.c_str(), 1);
        }
    }
    ~OwnTempFolder() {
        std::error_code ec;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ec);
    }
    OwnTempFolder(const OwnTempFolder&) = delete;
    OwnTempFolder& operator=(const OwnTempFolder&) = delete;

  private:
    std::string path_;
};

inline QtMessageHandler qtDefault = nullptr;

// The offscreen platform says this of every window it shows; it tells nothing about the code.
inline void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.contains(QLatin1String("propagateSizeHints")))
        return;
    if (qtDefault)
        qtDefault(type, context, text);
}

// App is the application class the tests run under (QApplication, or the class library's own).
template <typename App = QApplication>
int run(int argc, char** argv) {
    const OwnTempFolder temp;
    qtDefault = qInstallMessageHandler(quietHandler);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    vcl::ScriptedDialogs::setFailureReporter([](const QString& why) { ADD_FAILURE() << why.toStdString(); });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

}  // namespace offscreen_tests
