// Integer expressions of resource scripts: numbers, known names (the platform's style,
// virtual-key and dialog-result constants), ( ), unary - ~ !, * / %, + -, << >>,
// comparisons, &, ^, |, && and ||, with C's precedence.
// Style expressions also take NOT x, which clears x's bits from the style.
#pragma once

#include "preprocessor.h"

#include <cstdint>

namespace w16::rc {

enum class UnknownNames { AreErrors, AreZero };

class ExpressionParser {
  public:
    ExpressionParser(TokenStream& in, UnknownNames unknown) : m_in(in), m_unknown(unknown) {}

    std::int64_t expression();
    // A style: starts from base; each '|' term is added, each NOT term removed, left to right.
    std::uint32_t style(std::uint32_t base);

  private:
    std::int64_t logicalOr();
    std::int64_t logicalAnd();
    std::int64_t orExpr();
    std::int64_t xorExpr();
    std::int64_t andExpr();
    std::int64_t equality();
    std::int64_t relational();
    std::int64_t shift();
    std::int64_t addExpr();
    std::int64_t mulExpr();
    std::int64_t unary();
    std::int64_t primary();
    bool punct(char c);
    bool op(std::string_view text);

    TokenStream& m_in;
    UnknownNames m_unknown;
    int m_depth = 0;
};

// The value of a name the compiler knows without a header (WS_CHILD, VK_F1, IDOK ...).
bool builtinSymbol(const std::string& name, std::int64_t& value);

} // namespace w16::rc
