#include "services/help/viewer_request.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace w16::help {

namespace {

struct Name {
    ViewerRequest::Kind kind;
    const char* text;
};
constexpr Name kNames[] = {
    {ViewerRequest::Kind::Context, "Context"}, {ViewerRequest::Kind::Contents, "Contents"},
    {ViewerRequest::Kind::Search, "Search"},   {ViewerRequest::Kind::HelpOnHelp, "HelpOnHelp"},
    {ViewerRequest::Kind::Quit, "Quit"},       {ViewerRequest::Kind::Show, "Show"},
};

// Takes plain decimal digits only, with no sign or space. The ten character cap keeps the sum far
// below 64 bits, so the range test after the loop is exact: "4294967295" passes and "4294967296"
// gives nullopt.
std::optional<DWORD> number(std::string_view s) {
    if (s.empty() || s.size() > 10) return std::nullopt;
    std::uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + static_cast<unsigned>(c - '0');
    }
    if (v > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<DWORD>(v);
}

} // namespace

std::string formatViewerRequest(const ViewerRequest& request) {
    for (const Name& n : kNames)
        if (n.kind == request.kind) {
            std::string arg =
                n.kind == ViewerRequest::Kind::Context ? std::to_string(request.context) : "";
            return std::string("[") + n.text + "(" + arg + ")]";
        }
    return "[Contents()]";
}

std::optional<ViewerRequest> parseViewerRequest(std::string_view text) {
    while (!text.empty() &&
           (text.back() == '\0' || std::isspace(static_cast<unsigned char>(text.back()))))
        text.remove_suffix(1);
    if (text.size() < 4 || text.front() != '[' || text.back() != ']') return std::nullopt;
    text = text.substr(1, text.size() - 2);
    std::size_t open = text.find('(');
    if (open == std::string_view::npos || text.back() != ')') return std::nullopt;
    std::string_view name = text.substr(0, open);
    std::string_view arg = text.substr(open + 1, text.size() - open - 2);
    for (const Name& n : kNames) {
        if (name.size() != std::strlen(n.text) ||
            ::strncasecmp(name.data(), n.text, name.size()) != 0)
            continue;
        ViewerRequest r{n.kind, 0};
        if (n.kind == ViewerRequest::Kind::Context) {
            auto v = number(arg);
            if (!v) return std::nullopt;
            r.context = *v;
        } else if (!arg.empty()) {
            return std::nullopt;
        }
        return r;
    }
    return std::nullopt;
}

std::vector<std::string> viewerArguments(const ViewerRequest& request) {
    switch (request.kind) {
    case ViewerRequest::Kind::Context:
        return {"-c", std::to_string(request.context)};
    case ViewerRequest::Kind::Search:
        return {"-k"};
    case ViewerRequest::Kind::HelpOnHelp:
        return {"-h"};
    default:
        return {};
    }
}

ViewerCommandLine parseViewerCommandLine(const std::vector<std::string>& words) {
    ViewerCommandLine out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w == "-c") {
            if (i + 1 < words.size())
                if (auto v = number(words[i + 1])) out.request = {ViewerRequest::Kind::Context, *v};
            ++i;
        } else if (w == "-k") {
            out.request.kind = ViewerRequest::Kind::Search;
        } else if (w == "-h") {
            out.request.kind = ViewerRequest::Kind::HelpOnHelp;
        } else if (out.file.empty()) {
            out.file = w;
        }
    }
    return out;
}

std::string viewerServiceName(std::string_view dosPath) {
    std::uint64_t h = 1469598103934665603ull; // FNV-1a
    for (char c : dosPath) {
        char u = c == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        h = (h ^ static_cast<unsigned char>(u)) * 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llX", static_cast<unsigned long long>(h));
    return std::string("WINHELP_") + hex;
}

} // namespace w16::help
