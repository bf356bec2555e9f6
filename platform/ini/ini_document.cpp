#include "ini_document.h"


namespace rt {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

bool HasOuterBlanks(std::string_view text) { return !text.empty() && (IsBlank(text.front()) || IsBlank(text.back())); }

} // namespace

std::string IniDocument::fold_case(std::string_view name)
{
    // Not std::tolower: under some locales it maps "I" elsewhere (Turkish).
    std::string folded(name);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

IniDocument::Line IniDocument::classify(std::string text)
{
    Line line;
    line.text = std::move(text);
    const std::string_view all = line.text;
    const auto place = [&all](std::string_view part) { return static_cast<std::uint32_t>(part.data() - all.data()); };
    const auto size = [](std::string_view part) { return static_cast<std::uint32_t>(part.size()); };
    const std::string_view body = Trim(all);
    if (body.empty() || body.front() == ';' || body.front() == '#') return line;
    if (body.front() == '[') {
        const std::size_t close = body.find(']');
        if (close == std::string_view::npos) {
            line.kind = Kind::BrokenHeader;
        } else {
            line.kind = Kind::Header;
            const std::string_view name = Trim(body.substr(1, close - 1));
            line.name_begin = place(name);
            line.name_size = size(name);
        }
        return line;
    }
    const std::size_t equals = body.find('=');
    if (equals == std::string_view::npos) return line;
    line.kind = Kind::Entry;
    const std::string_view name = Trim(body.substr(0, equals));
    const std::string_view value = Trim(body.substr(equals + 1));
    line.name_begin = place(name);
    line.name_size = size(name);
    line.value_begin = place(value);
    line.value_size = size(value);
    return line;
}

void IniDocument::add_line(Line line)
{
    if (line.kind == Kind::Header || line.kind == Kind::BrokenHeader) {
        Block block;
        if (line.kind == Kind::Header) {
            block.readable = sections_.try_emplace(fold_case(line.name()), blocks_.size()).second;
        }
        blocks_.push_back(std::move(block));
    } else if (line.kind == Kind::Entry && blocks_.back().readable) {
        Block& block = blocks_.back();
        block.entries.try_emplace(fold_case(line.name()), block.lines.size());
    }
    blocks_.back().lines.push_back(std::move(line));
}

IniDocument IniDocument::parse(std::string_view text)
{
    IniDocument document;
    if (text.starts_with(kByteOrderMark)) {
        document.byte_order_mark_ = true;
        text.remove_prefix(kByteOrderMark.size());
    }
    std::size_t pos = 0;
    bool first_end_seen = false;
    while (pos < text.size()) {
        const std::size_t newline = text.find('\n', pos);
        std::string_view raw = text.substr(pos, newline == std::string_view::npos ? std::string_view::npos : newline - pos);
        bool crlf = false;
        if (newline != std::string_view::npos && !raw.empty() && raw.back() == '\r') {
            raw.remove_suffix(1);
            crlf = true;
        }
        Line line = classify(std::string(raw));
        line.crlf = crlf;
        document.add_line(std::move(line));
        if (newline == std::string_view::npos) {
            document.final_newline_ = false;
            break;
        }
        if (!first_end_seen) {
            document.crlf_ = crlf;
            first_end_seen = true;
        }
        pos = newline + 1;
    }
    return document;
}

void IniDocument::end_last_line()
{
    // Only the first block can be empty: every other starts with its header.
    std::vector<Line>& last_block = blocks_.back().lines;
    if (!final_newline_ && !last_block.empty()) {
        // A last line that ends in a lone CR keeps it as its own byte: with
        // just "\n" after it the CR would turn into part of the line end.
        Line& last = last_block.back();
        last.crlf = crlf_ || last.text.ends_with('\r');
    }
    final_newline_ = true;
}

std::string IniDocument::text() const
{
    std::size_t size = byte_order_mark_ ? kByteOrderMark.size() : 0;
    for (const Block& block : blocks_) {
        for (const Line& line : block.lines) size += line.text.size() + 2;
    }
    std::string out;
    out.reserve(size);
    out += byte_order_mark_ ? kByteOrderMark : std::string_view();
    std::size_t last_end = 0;
    for (const Block& block : blocks_) {
        for (const Line& line : block.lines) {
            out += line.text;
            last_end = line.crlf ? 2 : 1;
            out += line.crlf ? "\r\n" : "\n";
        }
    }
    if (!final_newline_) out.resize(out.size() - last_end);
    return out;
}

const IniDocument::Block* IniDocument::find_section(std::string_view section) const
{
    const auto found = sections_.find(fold_case(section));
    return found == sections_.end() ? nullptr : &blocks_[found->second];
}

bool IniDocument::has_section(std::string_view section) const { return find_section(section) != nullptr; }

std::optional<std::string> IniDocument::get(std::string_view section, std::string_view entry) const
{
    const Block* block = find_section(section);
    if (!block) return std::nullopt;
    const auto found = block->entries.find(fold_case(entry));
    if (found == block->entries.end()) return std::nullopt;
    return std::string(block->lines[found->second].value());
}

std::vector<std::pair<std::string, std::string>> IniDocument::entries(std::string_view section) const
{
    std::vector<std::pair<std::string, std::string>> out;
    const Block* block = find_section(section);
    if (!block) return out;
    for (std::size_t i = 0; i < block->lines.size(); ++i) {
        const Line& line = block->lines[i];
        if (line.kind != Kind::Entry) continue;
        const auto first = block->entries.find(fold_case(line.name()));
        if (first != block->entries.end() && first->second == i) out.emplace_back(line.name(), line.value());
    }
    return out;
}

bool IniDocument::writable(std::string_view section, std::string_view entry, std::string_view value)
{
    if (section.empty() || HasLineBreak(section) || section.find(']') != std::string_view::npos ||
        HasOuterBlanks(section)) {
        return false;
    }
    if (entry.empty() || HasLineBreak(entry) || entry.find('=') != std::string_view::npos || HasOuterBlanks(entry) ||
        entry.front() == ';' || entry.front() == '#' || entry.front() == '[') {
        return false;
    }
    return !HasLineBreak(value) && !HasOuterBlanks(value);
}

bool IniDocument::set(std::string_view section, std::string_view entry, std::string_view value)
{
    if (!writable(section, entry, value)) return false;
    std::string entry_text = std::string(entry) + "=" + std::string(value);
    const auto found = sections_.find(fold_case(section));
    if (found == sections_.end()) {
        end_last_line();
        Line header = classify("[" + std::string(section) + "]");
        header.crlf = crlf_;
        Line line = classify(std::move(entry_text));
        line.crlf = crlf_;
        add_line(std::move(header));
        add_line(std::move(line));
        final_newline_ = true;
        return true;
    }
    Block& block = blocks_[found->second];
    const std::string folded = fold_case(entry);
    if (const auto existing = block.entries.find(folded); existing != block.entries.end()) {
        Line& line = block.lines[existing->second];
        line.text = std::string(line.name()) + "=" + std::string(value);
        line.name_begin = 0;
        line.value_begin = line.name_size + 1;
        line.value_size = static_cast<std::uint32_t>(value.size());
        return true;
    }
    // After the section's last non-blank line (its header at least), so that
    // blank lines before the next section stay there; they hold no entry, so
    // the indexes of the entries do not move.
    std::size_t last_filled = block.lines.size() - 1;
    while (last_filled > 0 && Trim(block.lines[last_filled].text).empty()) --last_filled;
    Line line = classify(std::move(entry_text));
    line.crlf = crlf_;
    if (&block == &blocks_.back() && last_filled + 1 == block.lines.size()) end_last_line();
    block.lines.insert(block.lines.begin() + static_cast<std::ptrdiff_t>(last_filled + 1), std::move(line));
    block.entries.emplace(folded, last_filled + 1);
    return true;
}

} // namespace rt
