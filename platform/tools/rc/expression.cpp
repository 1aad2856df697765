/*
 * Evaluates integer expressions by recursive descent straight from the token stream, without
 * building a tree. A method for one precedence level takes its operands from the next tighter
 * level and folds them left to right. expression() enters at the loosest level, while style()
 * enters at '|' so that it can handle NOT terms itself. Values travel as 64-bit integers, but
 * shifts, sums and products are cut to signed 32 bits at each step. Errors leave through Fail,
 * which throws.
 */
#include "expression.h"

namespace w16::rc {

namespace {

constexpr int kMaxDepth = 64;

// Holds one level of unary() for its scope. Parentheses and prefix operators both recurse through
// unary(), so this bounds the stack: a number inside 63 parentheses passes, one more fails.
struct DepthGuard {
    int& depth;
    DepthGuard(int& d, const SourcePlace& place) : depth(d) {
        if (++depth > kMaxDepth) Fail(place, "expression nested too deeply");
    }
    ~DepthGuard() { --depth; }
};

bool isNot(const Token& t) {
    return t.kind == TokenKind::Identifier && (t.text == "NOT" || t.text == "not");
}

} // namespace

bool ExpressionParser::punct(char c) {
    if (!m_in.peek().isPunct(c)) return false;
    m_in.next();
    return true;
}

bool ExpressionParser::op(std::string_view text) {
    if (!m_in.peek().is(TokenKind::Punct, text)) return false;
    m_in.next();
    return true;
}

std::int64_t ExpressionParser::expression() {
    return logicalOr();
}

std::int64_t ExpressionParser::logicalOr() {
    std::int64_t v = logicalAnd();
    // The call stands left of || so that the right operand is parsed even when v already decides
    // the result. Swapping the two would short-circuit and leave its tokens unread.
    while (op("||"))
        v = (logicalAnd() != 0 || v != 0) ? 1 : 0;
    return v;
}

std::int64_t ExpressionParser::logicalAnd() {
    std::int64_t v = orExpr();
    // As in logicalOr(), the call comes first so that its tokens are consumed even when v is 0.
    while (op("&&"))
        v = (orExpr() != 0 && v != 0) ? 1 : 0;
    return v;
}

// Terms are read with xorExpr() so that '|' is left for this loop. Order matters: from base 5,
// "NOT 1 | 2" gives 4, then 6, while "2 | NOT 2" ends with bit 2 clear.
std::uint32_t ExpressionParser::style(std::uint32_t base) {
    do {
        if (isNot(m_in.peek())) {
            m_in.next();
            base &= ~static_cast<std::uint32_t>(xorExpr());
        } else {
            base |= static_cast<std::uint32_t>(xorExpr());
        }
    } while (punct('|'));
    return base;
}

std::int64_t ExpressionParser::orExpr() {
    std::int64_t v = xorExpr();
    while (punct('|'))
        v |= xorExpr();
    return v;
}

std::int64_t ExpressionParser::xorExpr() {
    std::int64_t v = andExpr();
    while (punct('^'))
        v ^= andExpr();
    return v;
}

std::int64_t ExpressionParser::andExpr() {
    std::int64_t v = equality();
    while (punct('&'))
        v &= equality();
    return v;
}

std::int64_t ExpressionParser::equality() {
    std::int64_t v = relational();
    for (;;) {
        if (op("=="))
            v = v == relational();
        else if (op("!="))
            v = v != relational();
        else
            return v;
    }
}

std::int64_t ExpressionParser::relational() {
    std::int64_t v = shift();
    for (;;) {
        if (op("<="))
            v = v <= shift();
        else if (op(">="))
            v = v >= shift();
        else if (punct('<'))
            v = v < shift();
        else if (punct('>'))
            v = v > shift();
        else
            return v;
    }
}

std::int64_t ExpressionParser::shift() {
    std::int64_t v = addExpr();
    for (;;) {
        // The count is taken modulo 32, so 1 << 33 is 2. Right shifts copy the sign bit:
        // 0x80000000 >> 31 is -1.
        if (op("<<"))
            v = static_cast<std::int32_t>(static_cast<std::uint32_t>(v) << (addExpr() & 31));
        else if (op(">>"))
            v = static_cast<std::int32_t>(v) >> (addExpr() & 31);
        else
            return v;
    }
}

std::int64_t ExpressionParser::addExpr() {
    std::int64_t v = mulExpr();
    for (;;) {
        // The sum is formed in 64 bits and then wrapped: 0x7FFFFFFF + 1 is -2147483648.
        if (punct('+'))
            v = static_cast<std::int32_t>(v + mulExpr());
        else if (punct('-'))
            v = static_cast<std::int32_t>(v - mulExpr());
        else
            return v;
    }
}

std::int64_t ExpressionParser::mulExpr() {
    std::int64_t v = unary();
    for (;;) {
        const Token& op = m_in.peek();
        if (!op.isPunct('*') && !op.isPunct('/') && !op.isPunct('%')) return v;
        // op refers to the stream's lookahead token, so its place is copied before next() consumes
        // it.
        SourcePlace place = op.place;
        char c = m_in.next().text[0];
        std::int64_t rhs = unary();
        if (c == '*') {
            v = static_cast<std::int32_t>(v * rhs);
        } else {
            if (rhs == 0) Fail(place, "division by zero");
            v = c == '/' ? v / rhs : v % rhs;
        }
    }
}

std::int64_t ExpressionParser::unary() {
    DepthGuard guard(m_depth, m_in.peek().place);
    if (punct('-')) return static_cast<std::int32_t>(-unary());
    if (punct('+')) return unary();
    // The result is unsigned: ~0 is 4294967295.
    if (punct('~')) return static_cast<std::uint32_t>(~static_cast<std::uint32_t>(unary()));
    if (punct('!')) return unary() == 0 ? 1 : 0;
    return primary();
}

std::int64_t ExpressionParser::primary() {
    Token t = m_in.next();
    switch (t.kind) {
    case TokenKind::Number:
        return t.value;
    case TokenKind::Identifier: {
        std::int64_t value = 0;
        if (builtinSymbol(t.text, value)) return value;
        // Built-in names were tried first, so they keep their values here; other names count as 0,
        // as in C's #if.
        if (m_unknown == UnknownNames::AreZero) return 0;
        // style() takes a NOT that opens a term; one found elsewhere, as in "(NOT 1)", ends up
        // here.
        if (isNot(t)) Fail(t.place, "NOT is only allowed in a style");
        Fail(t.place, "unknown identifier '" + t.text + "'");
    }
    case TokenKind::Punct:
        if (t.isPunct('(')) {
            std::int64_t v = logicalOr();
            if (!punct(')')) Fail(m_in.peek().place, "expected ')'");
            return v;
        }
        Fail(t.place, "unexpected '" + t.text + "' in an expression");
    case TokenKind::String:
        Fail(t.place, "expected a number, found a string");
    default:
        Fail(t.place, "expected a number, found the end of the file");
    }
}

} // namespace w16::rc
