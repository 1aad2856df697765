// Runs a built tool as its own process and captures what it prints.
#pragma once

#include <string>
#include <vector>

struct ToolResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs build/bin/<tool> with args, in directory cwd when it is not empty.
ToolResult RunTool(const std::string& tool, const std::vector<std::string>& args,
                   const std::string& cwd = "");

// The build tree the tests run from, and a fresh temporary directory.
std::string BuildDir();
std::string MakeTempDir(const std::string& tag);
