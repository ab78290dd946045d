// SPDX-License-Identifier: GPL-3.0-or-later
#include "fake_dialogs.h"

#include <gtest/gtest.h>

namespace bw::test {

// Records messages, questions and file dialogs in one list, in the order shown, and takes its
// replies from two queues the test fills beforehand. Open and save dialogs draw on the same queue,
// so their choices must be scripted in the order the dialogs appear.
void FakeDialogs::ShowMessage(const std::string& text) { shown.push_back({Shown::Kind::Message, text, {}}); }

Answer FakeDialogs::AskYesNo(const std::string& text) {
    shown.push_back({Shown::Kind::Question, text, {}});
    if (answers_.empty()) {
        ADD_FAILURE() << "unscripted question: " << text;
        return Answer::No;
    }
    // Copied and taken off the queue before meanwhile runs, so that a question asked from within
    // it gets the next answer instead of this one again.
    const ScriptedAnswer scripted = answers_.front();
    answers_.pop_front();
    if (scripted.meanwhile) scripted.meanwhile();
    return scripted.answer;
}

std::optional<ChosenFile> FakeDialogs::ChooseFileToOpen(const FileDialogSettings& settings) {
    shown.push_back({Shown::Kind::OpenDialog, "", settings});
    if (choices_.empty()) {
        ADD_FAILURE() << "unscripted open-file dialog";
        return std::nullopt;
    }
    // The entry may itself be nullopt: that is a scripted cancel and, unlike an empty queue, does
    // not fail the test.
    auto chosen = choices_.front();
    choices_.pop_front();
    return chosen;
}

std::optional<ChosenFile> FakeDialogs::ChooseFileToSave(const FileDialogSettings& settings) {
    shown.push_back({Shown::Kind::SaveDialog, "", settings});
    if (choices_.empty()) {
        ADD_FAILURE() << "unscripted save-file dialog";
        return std::nullopt;
    }
    auto chosen = choices_.front();
    choices_.pop_front();
    return chosen;
}

std::vector<std::string> FakeDialogs::Texts() const {
    std::vector<std::string> texts;
    for (const Shown& s : shown) {
        if (s.kind == Shown::Kind::Message || s.kind == Shown::Kind::Question) texts.push_back(s.text);
    }
    return texts;
}

std::vector<std::string> FakeDialogs::Messages() const {
    std::vector<std::string> texts;
    for (const Shown& s : shown) {
        if (s.kind == Shown::Kind::Message) texts.push_back(s.text);
    }
    return texts;
}

}  // namespace bw::test
