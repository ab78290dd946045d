// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/help_texts.h"

namespace bw {

namespace {
// Both texts are put together from literals in a local string and returned by value, so the
// functions share only this line break and can be called in any order. The literals hold no line
// breaks of their own: a paragraph is one long line, and wrapping it is left to whatever shows it.
constexpr const char* kNewLine = "\r\n";
}  // namespace

std::string BasicInstructionsText() {
    std::string text = "Basic Instructions on using Brindlewick:";
    text += kNewLine;
    text += kNewLine;
    // Kept word for word, the doubled "are" and the two blanks before "CC4.EXE" included.
    text += "WARNING: Use this tool at your own risk. Back up CC4.EXE and all map .btd ";
    // Appending puts nothing between the pieces, so a piece that runs on into the next must carry
    // the blank between words itself.
    text += "files. Improper use will result in a non-functional CC4. If you don't already understand ";
    text += "how ScrnGadg.gdg, the map .btd files, and the strategic layer of CC4 are ";
    text += "are related, seek this knowledge elsewhere before attempting to modify ";
    text += " CC4.EXE with this tool! ";
    text += kNewLine;
    text += kNewLine;
    text += "Before modifying the strategic layer, first place your new set of map .btd files ";
    text += "in a Maps subdirectory under the directory where you have the copy of CC4.EXE you want ";
    text += "to modify. Then open CC4.EXE in Brindlewick and edit the .btd files, STRMAP, and STRARROW ";
    text += "information to match up your .btd map info, STRMAP tiles, and STRARROWs. You can either save ";
    text += "your work to a 'patch file', which can later be used to patch a standard copy of CC4.EXE, or ";
    text += "you can save your changes directly into the copy of CC4.EXE you opened.";
    return text;
}

std::string AboutText() {
    std::string text = "Brindlewick for Close Combat 4";
    text += kNewLine;
    text += kNewLine;
    text += "\tWritten by the Brindlewick developers";
    return text;
}

}  // namespace bw
