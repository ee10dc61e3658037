// The library over the run time's fixture tables, with a clock no real time passes on and the user
// folder in the test's temp folder.
#pragma once

#include <fstream>
#include <iterator>

#include "converter/lib/Library.h"
#include "converter/runtime/RuntimeFixture.h"

namespace convtest {

// Every sleep is recorded and moves the clock on at once.
class FakeClock final : public converter::Clock {
  public:
    double seconds() override { return now; }
    void sleep(double s) override {
        sleeps.push_back(s);
        now += s;
    }
    double now = 1000;
    std::vector<double> sleeps;
};

class LibTest : public RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        lib.userFolder = dir.path();
        converter::registerLibrary(lib);
    }
    void TearDown() override {
        lib.closeLog();
        RuntimeTest::TearDown();
    }

    std::string path(const std::string& name) const { return dir.path() + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Error.txt as UTF-8 text.
    std::string errorText() {
        lib.closeLog();
        return win::toUtf8(read("Error.txt"), win::CodePage::Cp866);
    }

    FakeClock clock;
    converter::Library lib{rt, clock};
};

// Tables of texts run with the library's routines registered; DictionariesTest.cpp holds the test.
class LibTexts : public LibTest, public ::testing::WithParamInterface<TextCase> {};

}  // namespace convtest
