#pragma once

#include <map>
#include <string>
#include <vector>

// One option a command accepts: "--name" (and an optional short alias), with or without a value.
struct Option_Def {
    const char* Name;
    const char* Alias;
    bool Takes_Value;
};

// A command's arguments: options by their long name, the rest in order. "--" ends the options.
class Tool_Args {
public:
    // False, with the reason in `error`, for an unknown option or a missing value.
    bool Parse(const std::vector<std::string>& args, const std::vector<Option_Def>& defs,
               std::string& error);

    bool Has(const std::string& name) const { return Options.count(name) != 0; }
    // The last value given, or empty.
    std::string Value(const std::string& name) const;
    const std::vector<std::string>& Values(const std::string& name) const;

    std::vector<std::string> Positional;

private:
    std::map<std::string, std::vector<std::string>> Options;
};
