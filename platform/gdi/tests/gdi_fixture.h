// Test helpers: a fresh platform instance and small memory canvases with pixel probes.
#pragma once

#include "gdi/dc.h"
#include "kernel/instance.h"

#include <w16/gdi.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace w16::test {

// A memory DC with a bitmap of its own selected, deleted with the canvas.
class TestCanvas {
  public:
    TestCanvas(int width, int height, bool mono = false, COLORREF fill = RGB(255, 255, 255)) {
        dc = CreateCompatibleDC(0);
        bitmap = mono ? CreateBitmap(width, height, 1, 1, nullptr)
                      : CreateCompatibleBitmap(0, width, height);
        old = SelectObject(dc, bitmap);
        RECT r{0, 0, width, height};
        HBRUSH b = CreateSolidBrush(fill);
        FillRect(dc, &r, b);
        DeleteObject(b);
    }
    ~TestCanvas() {
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    TestCanvas(const TestCanvas&) = delete;
    TestCanvas& operator=(const TestCanvas&) = delete;

    COLORREF at(int x, int y) const { return GetPixel(dc, x, y); }

    // Rows of the picture, one character per pixel by the legend (others '?').
    std::vector<std::string> picture(const RECT& r, const std::map<COLORREF, char>& legend) const {
        std::vector<std::string> rows;
        for (int y = r.top; y < r.bottom; ++y) {
            std::string row;
            for (int x = r.left; x < r.right; ++x) {
                auto it = legend.find(at(x, y));
                row.push_back(it == legend.end() ? '?' : it->second);
            }
            rows.push_back(row);
        }
        return rows;
    }

    HDC dc = 0;
    HBITMAP bitmap = 0;
    HGDIOBJ old = 0;
};

// A fresh platform instance per test.
class GdiTest : public ::testing::Test {
  protected:
    Instance instance;
};

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGrey = RGB(192, 192, 192);
constexpr COLORREF kDark = RGB(128, 128, 128);

inline const std::map<COLORREF, char> kBW = {{kBlack, '#'}, {kWhite, '.'}};

} // namespace w16::test
