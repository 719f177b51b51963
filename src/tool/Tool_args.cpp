/*
 * Sorts a command's arguments into options and positionals by a table of accepted options,
 * stopping at the first mistake. Lookups use the long name exactly as the table spells it, dashes
 * included.
 */
#include "tool/Tool_args.h"

namespace {

const Option_Def* Find(const std::vector<Option_Def>& defs, const std::string& arg) {
    for (const Option_Def& s : defs) {
        if (arg == s.Name || (s.Alias && arg == s.Alias))
            return &s;
    }
    return nullptr;
}

} // namespace

bool Tool_Args::Parse(const std::vector<std::string>& args, const std::vector<Option_Def>& defs,
                      std::string& error) {
    bool options_ended = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and an empty argument are positional; "-5" is looked up as an option unless
        // "--" came before.
        if (options_ended || arg.size() < 2 || arg[0] != '-') {
            Positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            options_ended = true;
            continue;
        }
        std::string name = arg;
        std::string value;
        bool inline_value = false;
        // Splits at the first "=" and only after two dashes: "--out=a=b" gives "--out" and "a=b".
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inline_value = true;
        }
        const Option_Def* def = Find(defs, name);
        if (!def) {
            error = "unknown option '" + name + "'";
            return false;
        }
        if (def->Takes_Value && !inline_value) {
            if (i + 1 >= args.size()) {
                error = "option '" + name + "' needs a value";
                return false;
            }
            // The next argument is taken whatever it looks like, even with a leading dash.
            value = args[++i];
        } else if (!def->Takes_Value && inline_value) {
            error = "option '" + name + "' takes no value";
            return false;
        }
        // Alias and long name share one list; an option without a value adds an empty string,
        // which is enough for Has.
        Options[def->Name].push_back(value);
    }
    return true;
}

std::string Tool_Args::Value(const std::string& name) const {
    auto it = Options.find(name);
    return it == Options.end() || it->second.empty() ? std::string() : it->second.back();
}

const std::vector<std::string>& Tool_Args::Values(const std::string& name) const {
    // Static, so the returned reference outlives the call.
    static const std::vector<std::string> none;
    auto it = Options.find(name);
    return it == Options.end() ? none : it->second;
}
