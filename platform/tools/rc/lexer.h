// Tokens of a resource script. Strings come out already in Windows-1252 with their
// escapes resolved; a directive line (# at the start of a line) comes out whole.
#pragma once

#include "diagnostics.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace w16::rc {

enum class TokenKind { End, Identifier, Number, String, Punct, Directive };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text; // identifier, string contents (1252), punctuation, directive line
    std::int64_t value = 0;
    bool isLong = false; // a number written with an L suffix
    SourcePlace place;
    int expansionDepth = 0;

    bool is(TokenKind k, std::string_view t) const { return kind == k && text == t; }
    bool isPunct(char c) const {
        return kind == TokenKind::Punct && text.size() == 1 && text[0] == c;
    }
};

class Lexer {
  public:
    Lexer(FileName file, std::string text, int firstLine = 1);

    Token next();
    const FileName& file() const { return m_file; }

  private:
    void skipBlanks();
    Token make(TokenKind kind, std::string text);
    Token directive();
    Token number();
    Token string();
    SourcePlace place() const { return {m_file, m_line}; }

    FileName m_file;
    std::string m_text;
    std::size_t m_pos = 0;
    int m_line;
    bool m_lineStart = true;
};

} // namespace w16::rc
