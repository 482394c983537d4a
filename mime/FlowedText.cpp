#include "mime/FlowedText.h"

namespace {

struct FlowedLine {
    std::size_t depth = 0;
    std::string_view content; // without quote marks and stuffing
    bool flowed = false;
};

FlowedLine readLine(std::string_view line) {
    FlowedLine result;
    while (result.depth < line.size() && line[result.depth] == '>')
        ++result.depth;
    std::string_view content = line.substr(result.depth);
    if (!content.empty() && content.front() == ' ')
        content.remove_prefix(1);
    result.content = content;
    result.flowed = !content.empty() && content.back() == ' ' && content != "-- ";
    return result;
}

void endLine(std::string& out, std::size_t depth, std::string& paragraph) {
    // What a flowed line left at the end of a paragraph shows nowhere.
    if (paragraph != "-- ")
        while (!paragraph.empty() && paragraph.back() == ' ')
            paragraph.pop_back();
    if (depth > 0) {
        out.append(depth, '>');
        if (!paragraph.empty())
            out += ' ';
    }
    out += paragraph;
    out += '\n';
    paragraph.clear();
}

} // namespace

std::string unflowText(std::string_view text, bool delSp) {
    std::string out;
    out.reserve(text.size());
    std::string paragraph;
    std::size_t depth = 0;
    bool open = false; // the paragraph's last line was flowed
    for (std::size_t at = 0; at < text.size();) {
        std::size_t eol = text.find('\n', at);
        if (eol == std::string_view::npos)
            eol = text.size();
        const FlowedLine line = readLine(text.substr(at, eol - at));
        // A flowed line joins only a line of its own depth; before another
        // depth it ends as if it were fixed.
        if (open && line.depth != depth)
            endLine(out, depth, paragraph);
        depth = line.depth;
        std::string_view content = line.content;
        if (line.flowed && delSp)
            content.remove_suffix(1);
        paragraph += content;
        open = line.flowed;
        if (!open)
            endLine(out, depth, paragraph);
        at = eol + 1;
    }
    if (open)
        endLine(out, depth, paragraph);
    if (!out.empty())
        out.pop_back();
    return out;
}
