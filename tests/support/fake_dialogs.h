// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A scripted stand-in for the dialogs interface: records every text shown and answers from a script.
// An unscripted question or file dialog fails the test (and answers No / cancels).

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialogs.h"

namespace bw::test {

class FakeDialogs final : public Dialogs {
  public:
    struct Shown {
        enum class Kind { Message, Question, OpenDialog, SaveDialog };
        Kind kind;
        std::string text;             // message or question text; "" for file dialogs
        FileDialogSettings settings;  // for file dialogs
    };

    // Script: answers for the next questions, in order; meanwhile, when given, runs while the question
    // stands open (another program at work then), before it is answered.
    void WillAnswer(Answer answer, std::function<void()> meanwhile = {}) {
        answers_.push_back({answer, std::move(meanwhile)});
    }
    // Script: the next file dialog (open or save) returns this choice; nullopt cancels it.
    void WillChoose(std::optional<ChosenFile> chosen) { choices_.push_back(std::move(chosen)); }

    void ShowMessage(const std::string& text) override;
    Answer AskYesNo(const std::string& text) override;
    void Beep() override { ++beeps; }
    std::optional<ChosenFile> ChooseFileToOpen(const FileDialogSettings& settings) override;
    std::optional<ChosenFile> ChooseFileToSave(const FileDialogSettings& settings) override;
    void EndProgram() override { ended = true; }

    // Texts of every message box and question, in order.
    std::vector<std::string> Texts() const;
    std::vector<std::string> Messages() const;  // OK boxes only
    bool ScriptUsedUp() const { return answers_.empty() && choices_.empty(); }

    std::vector<Shown> shown;
    int beeps = 0;
    bool ended = false;

  private:
    struct ScriptedAnswer {
        Answer answer;
        std::function<void()> meanwhile;
    };
    std::deque<ScriptedAnswer> answers_;
    std::deque<std::optional<ChosenFile>> choices_;
};

}  // namespace bw::test
