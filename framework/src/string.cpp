/*
 * Wraps a std::string in an interface with int positions, where lengths and positions out of range
 * are clamped or refused and null pointers count as empty text or no match. Left, Right and the
 * Span methods all end in Mid, which does the clamping for them. Direct writing goes through
 * GetBuffer and must end with ReleaseBuffer, which sets the length again.
 */
#include <fw/app.h>
#include <fw/string.h>

#include <w16/resources.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {
int Clamp(int v, int lo, int hi) {
    return std::max(lo, std::min(v, hi));
}
} // namespace

CString::CString(LPCSTR text) {
    // A pointer made by MAKEINTRESOURCE is really a small number and must not be read as text; the
    // string with that id is loaded instead.
    if (text && IS_INTRESOURCE(text))
        LoadString(static_cast<UINT>(reinterpret_cast<std::uintptr_t>(text)));
    else if (text)
        m_s = text;
}

CString::CString(LPCSTR text, int count) {
    // Stops at count or at a terminator, whichever comes first, so the text need not be
    // terminated.
    if (text && count > 0) m_s.assign(text, strnlen(text, static_cast<size_t>(count)));
}

CString::CString(char ch, int repeat) {
    if (repeat > 0) m_s.assign(static_cast<size_t>(repeat), ch);
}

char CString::GetAt(int nIndex) const {
    return nIndex >= 0 && nIndex < GetLength() ? m_s[nIndex] : 0;
}

void CString::SetAt(int nIndex, char ch) {
    if (nIndex >= 0 && nIndex < GetLength()) m_s[nIndex] = ch;
}

// Goes through the constructor, so resource ids work here too, and a pointer into this same string
// is copied before the old text goes.
CString& CString::operator=(LPCSTR text) {
    *this = CString(text);
    return *this;
}
CString& CString::operator=(char ch) {
    m_s.assign(1, ch);
    return *this;
}
CString& CString::operator+=(const CString& s) {
    m_s += s.m_s;
    return *this;
}
CString& CString::operator+=(LPCSTR text) {
    if (text) m_s += text;
    return *this;
}
CString& CString::operator+=(char ch) {
    m_s += ch;
    return *this;
}
CString operator+(const CString& a, LPCSTR b) {
    return CString(a.m_s + (b ? b : ""));
}
CString operator+(LPCSTR a, const CString& b) {
    return CString((a ? a : "") + b.m_s);
}

int CString::Compare(LPCSTR text) const {
    return std::strcmp(m_s.c_str(), text ? text : "");
}

int CString::CompareNoCase(LPCSTR text) const {
    // tolower is undefined for negative values, so the bytes are read as unsigned.
    const unsigned char* a = reinterpret_cast<const unsigned char*>(m_s.c_str());
    const unsigned char* b = reinterpret_cast<const unsigned char*>(text ? text : "");
    for (;; ++a, ++b) {
        int ca = std::tolower(*a), cb = std::tolower(*b);
        // Ends at the first difference, or with 0 when both strings end together.
        if (ca != cb || !ca) return ca - cb;
    }
}

CString CString::Mid(int nFirst) const {
    return Mid(nFirst, GetLength());
}

CString CString::Mid(int nFirst, int nCount) const {
    // The start is clamped first because the limit for the count depends on it: Mid(4, 10) of
    // "abcdef" starts at 4, has 2 characters left and gives "ef".
    nFirst = Clamp(nFirst, 0, GetLength());
    nCount = Clamp(nCount, 0, GetLength() - nFirst);
    return CString(m_s.substr(static_cast<size_t>(nFirst), static_cast<size_t>(nCount)));
}

CString CString::Left(int nCount) const {
    return Mid(0, nCount);
}

CString CString::Right(int nCount) const {
    // Clamped before use, since the start is computed from it; an oversized count gives the whole
    // string.
    nCount = Clamp(nCount, 0, GetLength());
    return Mid(GetLength() - nCount, nCount);
}

int CString::Find(char ch, int nStart) const {
    if (nStart < 0 || nStart >= GetLength()) return -1;
    size_t p = m_s.find(ch, static_cast<size_t>(nStart));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::Find(LPCSTR sub, int nStart) const {
    // Unlike the search for a character, a start at the very end is allowed, because an empty
    // substring is found there.
    if (!sub || nStart < 0 || nStart > GetLength()) return -1;
    size_t p = m_s.find(sub, static_cast<size_t>(nStart));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char ch) const {
    size_t p = m_s.rfind(ch);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

CString CString::SpanIncluding(LPCSTR set) const {
    return Left(static_cast<int>(std::strspn(m_s.c_str(), set ? set : "")));
}

CString CString::SpanExcluding(LPCSTR set) const {
    // A null set excludes nothing and gives the text up to its first zero byte, while in
    // SpanIncluding it gives an empty string.
    return Left(static_cast<int>(std::strcspn(m_s.c_str(), set ? set : "")));
}

void CString::MakeUpper() {
    for (char& c : m_s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}
void CString::MakeLower() {
    for (char& c : m_s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

void CString::TrimLeft() {
    size_t i = 0;
    while (i < m_s.size() && std::isspace(static_cast<unsigned char>(m_s[i])))
        ++i;
    m_s.erase(0, i);
}

void CString::TrimRight() {
    while (!m_s.empty() && std::isspace(static_cast<unsigned char>(m_s.back())))
        m_s.pop_back();
}

int CString::Replace(char chOld, char chNew) {
    int n = 0;
    for (char& c : m_s)
        if (c == chOld) c = chNew, ++n;
    return n;
}

int CString::Remove(char ch) {
    // Moves the kept characters forward and returns their new end; the tail is then erased.
    // Removing 'a' from "banana" keeps 3 characters and returns 3.
    auto end = std::remove(m_s.begin(), m_s.end(), ch);
    int n = static_cast<int>(m_s.end() - end);
    m_s.erase(end, m_s.end());
    return n;
}

void CString::Format(LPCSTR format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(LPCSTR format, va_list args) {
    // The old text goes first, so no argument may point into this string.
    m_s.clear();
    if (!format) return;
    va_list measure;
    // Measuring uses up an argument list, so it works on a copy and args stays fresh for the real
    // output.
    va_copy(measure, args);
    int n = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (n <= 0) return;
    // One extra byte for the terminator, cut off again below: 42 printed with "%d" needs 3 bytes
    // and ends with length 2.
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(n));
    m_s = std::move(out);
}

BOOL CString::LoadString(UINT nID) {
    char buf[256];
    // The buffer limits a loaded string to 255 characters. A failed load leaves this string empty,
    // not unchanged.
    int n = ::LoadString(AfxGetInstanceHandle(), nID, buf, sizeof buf);
    m_s.assign(buf, static_cast<size_t>(std::max(n, 0)));
    return n > 0;
}

LPSTR CString::GetBuffer(int nMinBufLength) {
    // Only grows the string, and the added characters are zero, so ReleaseBuffer can find the end
    // of a shorter text. The pointer holds until the string next changes.
    if (nMinBufLength > GetLength()) m_s.resize(static_cast<size_t>(nMinBufLength));
    return m_s.data();
}

void CString::ReleaseBuffer(int nNewLength) {
    // A negative length means up to the first zero byte. A given length is clamped to the current
    // size, so this call can shorten the string but not extend it.
    if (nNewLength < 0) nNewLength = static_cast<int>(strnlen(m_s.c_str(), m_s.size()));
    m_s.resize(static_cast<size_t>(Clamp(nNewLength, 0, GetLength())));
}
