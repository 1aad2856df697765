// CString: an 8-bit text with the operations the programs use. A thin layer over
// std::string; every index is checked, so a bad index gives an empty or unchanged result.
#pragma once

#include <w16/types.h>

#include <cstdarg>
#include <string>

class CString {
  public:
    CString() = default;
    // A null pointer gives an empty text; MAKEINTRESOURCE(id) loads string id.
    CString(LPCSTR text);
    CString(LPCSTR text, int count);
    CString(char ch, int repeat = 1);
    CString(const std::string& s) : m_s(s) {}

    int GetLength() const { return static_cast<int>(m_s.size()); }
    BOOL IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    // The character at nIndex; 0 when out of range.
    char GetAt(int nIndex) const;
    char operator[](int nIndex) const { return GetAt(nIndex); }
    // Replaces the character at nIndex; ignored when out of range.
    void SetAt(int nIndex, char ch);
    operator LPCSTR() const { return m_s.c_str(); }
    const std::string& str() const { return m_s; }

    CString& operator=(LPCSTR text);
    CString& operator=(char ch);
    CString& operator+=(const CString& s);
    CString& operator+=(LPCSTR text);
    CString& operator+=(char ch);
    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_s + b.m_s); }
    friend CString operator+(const CString& a, LPCSTR b);
    friend CString operator+(LPCSTR a, const CString& b);
    friend CString operator+(const CString& a, char b) { return CString(a.m_s + b); }

    // strcmp rules: < 0, 0 or > 0. A null text compares as empty.
    int Compare(LPCSTR text) const;
    // As Compare, ignoring case in the ASCII letters.
    int CompareNoCase(LPCSTR text) const;
    friend bool operator==(const CString& a, LPCSTR b) { return a.Compare(b) == 0; }
    friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
    friend bool operator<(const CString& a, const CString& b) { return a.m_s < b.m_s; }

    // Parts; counts and starts are clamped to the text.
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    // Index of the first match at or after nStart; -1 when there is none.
    int Find(char ch, int nStart = 0) const;
    int Find(LPCSTR sub, int nStart = 0) const;
    int ReverseFind(char ch) const;
    // The leading run of characters that are (or are not) in the set.
    CString SpanIncluding(LPCSTR set) const;
    CString SpanExcluding(LPCSTR set) const;
    void MakeUpper();
    void MakeLower();
    void TrimLeft();
    void TrimRight();
    // Replaces every old character with the new one; returns the count replaced.
    int Replace(char chOld, char chNew);
    // Removes every ch; returns the count removed.
    int Remove(char ch);

    // printf rules; the text is replaced by the result (empty on a format error).
    void Format(LPCSTR format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(LPCSTR format, va_list args);
    // The program's string resource nID (at most 255 characters); FALSE and an empty text
    // when there is none.
    BOOL LoadString(UINT nID);

    // A writable buffer of at least nMinBufLength characters plus a terminator; give it
    // back with ReleaseBuffer, which takes the length (-1: up to the first zero).
    LPSTR GetBuffer(int nMinBufLength);
    void ReleaseBuffer(int nNewLength = -1);

  private:
    std::string m_s;
};
