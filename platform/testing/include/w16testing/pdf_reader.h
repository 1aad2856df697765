// A small reader of the PDF files the printer writes, for tests: the page tree walked
// from the trailer through the cross-reference table, each page's content stream and
// images inflated, and the fonts it names.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct PdfPageImage {
    int width = 0, height = 0;
    std::string colorSpace;
    int bitsPerComponent = 0;
    std::string samples; // inflated
};

struct PdfPageRead {
    std::string mediaBox;
    std::string content;              // the content stream, inflated
    std::vector<PdfPageImage> images; // the page's image resources
    std::vector<std::string> fonts;   // the /BaseFont of each font resource
};

struct PdfFile {
    std::string version;
    int count = 0; // the page tree's /Count
    std::vector<PdfPageRead> pages;
};

// Parses the file's bytes; nullopt (with a reason) when the structure is broken.
std::optional<PdfFile> ReadPdf(const std::string& bytes, std::string* why);
std::string ReadHostFile(const std::string& path);
