// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialogs.h"

namespace bw {

std::vector<FileFilter> ParseFilterList(const std::string& list) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t bar = list.find('|', start);
        parts.push_back(list.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    std::vector<FileFilter> filters;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
        filters.push_back(FileFilter{parts[i], parts[i + 1]});
    return filters;
}

}  // namespace bw
