// One document type of the scheme over the user's declaration table DECL (two documents, numbers 0001
// and 0002, keyed by the tag nom_p) and the description HEAD.DBF that copies ND and NAME into the
// result DCLHEAD; a case changes the section's keys and the task's documents.
#pragma once

#include "RunFixture.h"

namespace convtest {

class DocumentRun : public RunTest {
  protected:
    void SetUp() override {
        RunTest::SetUp();
        table("user/DECL.DBF", {{"ND", 'C', 10}, {"NAME", 'C', 20}}, {{"0001", "Первый"}, {"0002", "Второй"}},
              {{"nom_p", "ND"}});
        describe("HEAD.DBF", {{"ND", "C", 10, 0, "ND"}, {"NAME", "C", 20, 0, "NAME"}});
    }
    // The section [001] with the usual keys, then `more` (lines "KEY=value"); a key given in `more`
    // replaces the usual one.
    void section(const std::string& more, const std::string& other = {}) {
        std::string keys = "Title=Декларация\ncCnvFiles=HEAD.DBF\ncDstFiles=DCLHEAD\nUsrFiles=DECL\nUsrIndEval=ND\n"
                           "cDocNumField=ND\n";
        for (size_t at = 0; at < more.size();) {
            const size_t end = more.find('\n', at);
            const std::string line = more.substr(at, end == std::string::npos ? std::string::npos : end - at);
            const std::string key = line.substr(0, line.find('=') + 1);
            if (const size_t old = keys.find("\n" + key); old != std::string::npos)
                keys.erase(old + 1, keys.find('\n', old + 1) - old);
            else if (keys.rfind(key, 0) == 0)
                keys.erase(0, keys.find('\n') + 1);
            if (line.find('=') != line.size() - 1)
                keys += line + "\n";
            at = end == std::string::npos ? more.size() : end + 1;
        }
        scheme("[001]\n" + keys + other);
    }
    // A task of `docs` documents of type 001 on the given records.
    void documents(const std::vector<long>& records, const std::string& common = {}) {
        std::string text = "DocCount=" + std::to_string(records.size()) + "\n" + common;
        std::string docs;
        for (size_t i = 0; i < records.size(); ++i)
            docs += "[Doc" + std::to_string(i + 1) + "]\nId=001\nRecord=" + std::to_string(records[i]) + "\n";
        taskWith(text, docs);
    }
    std::string firstLine(const std::string& folder = "user") const {
        const std::string t = errorText(folder);
        return t.substr(0, t.find("\r\n"));
    }
};

}  // namespace convtest
