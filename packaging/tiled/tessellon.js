// Lets Tiled open and save Tessellon maps (.cms files). The format itself
// lives in tessellon-map, which must be on the PATH: a map is read by
// exporting it as JSON to standard output and letting Tiled's own JSON
// reader read that, and written by Tiled's own TMX writer and importing its
// file, so that Tiled sees exactly what the tool's export and import give.

// The tileset picture installed beside this script. An exported map refers
// to a picture beside it, which export to standard output does not write, so
// the map read here refers to this one: Tiled shows the tiles, and a map
// saved from Tiled as TMX or JSON refers to a picture that stays. Tiled runs
// this script through the link in the user's extensions folder; the
// picture's real path keeps that folder out of every map saved from here.
const besideScript = FileInfo.joinPaths(FileInfo.path(__filename), "tessellon-tiles.png");
const tilesetPicture = FileInfo.canonicalPath(besideScript) || besideScript;

// Why a map could not be read, as Tiled shows it. Tiled 1.8 takes a reason
// from read only as an Error, and shows one made inside a function with its
// stack, as if the extension itself had failed. This one is made as the
// script loads, so that Tiled shows no stack, and without a name, so that
// its text is the tool's line alone. Its Issues view puts "At line N:" in
// front, meant for the script's line; N is the line of the map file that
// the tool names instead, or 0. All are own properties of the Error: the
// JavaScript engine of Tiled's Qt silently ignores a plain assignment to
// what an Error inherits.
const readRefusal = new Error();
Object.defineProperty(readRefusal, "name", { value: "" });

function refusedRead(fileName, line) {
    const at = line.startsWith(fileName + ":") ? /^:(\d+):/.exec(line.substring(fileName.length)) : null;
    Object.defineProperty(readRefusal, "message", { value: line, configurable: true });
    Object.defineProperty(readRefusal, "lineNumber", { value: at ? Number(at[1]) : 0, configurable: true });
    return readRefusal;
}

// The words of whatever was thrown: an Error's message, or the thing itself.
function reasonOf(thrown) {
    return thrown instanceof Error ? thrown.message : String(thrown);
}

// Runs program to its end; its exit status (-1 when it could not be started)
// and its output.
function run(program, args) {
    const process = new Process();
    const status = process.exec(program, args, false);
    return { status: status, out: process.readStdOut(), err: process.readStdErr().trim() };
}

// Runs tessellon-map; what run gives, with refusal set to the line that
// says why when it failed.
function tessellonMap(args) {
    const result = run("tessellon-map", args);
    if (result.status < 0)
        result.refusal = "tessellon-map could not be run: it must be installed and on the PATH.";
    else if (result.status !== 0)
        result.refusal = result.err;
    return result;
}

// Calls work with a new temporary folder, and removes the folder afterwards
// whatever happened.
function inTemporaryFolder(work) {
    const made = run("mktemp", ["-d", "-t", "tessellon-tiled.XXXXXXXXXX"]);
    if (made.status !== 0)
        throw new Error("No temporary folder: " + made.err);
    const folder = made.out.trim();
    try {
        return work(folder);
    } finally {
        File.remove(folder);
    }
}

tiled.registerMapFormat("tessellon", {
    name: "Tessellon map",
    extension: "cms",

    // Whatever fails, Tiled gets the reason alone.
    read: function (fileName) {
        try {
            return readMap(fileName);
        } catch (thrown) {
            return refusedRead(fileName, reasonOf(thrown));
        }
    },

    write: function (map, fileName) {
        try {
            return writeMap(map, fileName);
        } catch (thrown) {
            const reason = reasonOf(thrown);
            console.warn(reason);
            return reason;
        }
    },
});

function readMap(fileName) {
    const exported = tessellonMap(["export", fileName, "-o", "-", "--format", "tmj"]);
    if (exported.refusal)
        throw new Error(exported.refusal);
    const json = JSON.parse(exported.out);
    json.tilesets[0].image = tilesetPicture;
    return inTemporaryFolder(folder => {
        const file = FileInfo.joinPaths(folder, FileInfo.completeBaseName(fileName) + ".tmj");
        const text = new TextFile(file, TextFile.WriteOnly);
        text.write(JSON.stringify(json));
        text.commit();
        return tiled.mapFormat("json").read(file);
    });
}

// Returns why the map could not be written, or nothing.
function writeMap(map, fileName) {
    return inTemporaryFolder(folder => {
        const tmx = FileInfo.joinPaths(folder, FileInfo.completeBaseName(fileName) + ".tmx");
        tiled.mapFormat("tmx").write(map, tmx);
        const imported = tessellonMap(["import", tmx, "-o", fileName]);
        // The lines would name the temporary file, which the user never
        // sees; the map being saved is what they are about.
        const about = line => line.startsWith(tmx + ":")
            ? fileName + line.substring(tmx.length).replace(/^:\d+:/, ":")
            : line;
        const said = imported.err.split("\n").filter(line => line).map(about);
        if (imported.refusal) {
            // Tiled shows the returned text when it saves; tiled
            // --export-map only says that it failed, so the reason goes
            // to standard error as well.
            const message = said.length > 0 ? said.join("\n") : imported.refusal;
            console.warn(message);
            return message;
        }
        // What import says of a map it writes, such as what it filled in,
        // goes to Tiled's Issues view, and to standard error for
        // tiled --export-map.
        for (const line of said) {
            tiled.warn(line);
            console.warn(line);
        }
        return undefined;
    });
}

