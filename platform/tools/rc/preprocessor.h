// The token stream of a script after the preprocessor: #include, #define and #undef of
// object-like macros, #if/#ifdef/#ifndef/#elif/#else/#endif, #pragma (ignored), #error.
// Files named *.h, *.hpp and *.c contribute their directives only, as the classic tool did.
#pragma once

#include "lexer.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace w16::rc {

using FileReader = std::function<std::optional<std::string>(const std::string& path)>;

class TokenStream {
  public:
    virtual ~TokenStream() = default;
    virtual Token next() = 0;
    virtual const Token& peek() = 0;
};

// A fixed list of tokens (a #if line, a macro body).
class VectorStream final : public TokenStream {
  public:
    explicit VectorStream(std::vector<Token> tokens, SourcePlace end);
    Token next() override;
    const Token& peek() override;

  private:
    std::vector<Token> m_tokens;
    std::size_t m_pos = 0;
    Token m_end;
};

class Preprocessor final : public TokenStream {
  public:
    Preprocessor(FileReader reader, std::vector<std::string> includeDirs);

    // Starts reading a file; its name appears in errors as given.
    void open(const std::string& path, const SourcePlace& from);
    void openText(const std::string& name, std::string text, const SourcePlace& from = {});
    void define(const std::string& name, const std::string& value);

    Token next() override;
    const Token& peek() override;

    // Every file read, for the build's dependency list.
    const std::vector<std::string>& files() const { return m_files; }
    // Finds a file named by the script (BITMAP "x"): beside the current file, then the
    // include directories. Returns the path and the contents.
    std::optional<std::pair<std::string, std::string>> findFile(const std::string& name,
                                                                const SourcePlace& from);
    bool isMacro(const std::string& name) const { return m_macros.count(name) != 0; }

  private:
    struct OpenFile {
        std::unique_ptr<Lexer> lexer;
        std::string directory;
        bool directivesOnly = false;
        std::size_t conditionDepth = 0; // m_conditions.size() when the file was opened
    };
    struct Condition {
        bool active; // this branch is being read
        bool taken;  // some branch of this #if was taken
        bool sawElse;
        bool outerActive;
        SourcePlace place;
    };

    Token fetch();
    Token raw();
    void directive(const Token& t);
    void include(std::string_view rest, const SourcePlace& place);
    void defineLine(std::string_view rest, const SourcePlace& place);
    bool evaluateCondition(std::string_view text, const SourcePlace& place);
    bool active() const { return m_conditions.empty() || m_conditions.back().active; }
    std::optional<std::string> tryRead(const std::string& path);

    FileReader m_reader;
    std::vector<std::string> m_includeDirs;
    std::vector<OpenFile> m_stack;
    std::vector<Condition> m_conditions;
    std::map<std::string, std::vector<Token>> m_macros;
    std::deque<Token> m_pending;
    std::optional<Token> m_peeked;
    std::vector<std::string> m_files;
    std::size_t m_expanded = 0;
};

} // namespace w16::rc
