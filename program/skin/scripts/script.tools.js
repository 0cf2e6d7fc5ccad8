// What every part of the screen shares: the grid's size and the names of its pads.

var columnCount = 8, rowCount = 8;

function padId (column, row) { return 'padFace_' + column + '_' + row; }
function padAlias (column, row, command) { return 'fam(PadColumn' + (column + 1) + ')[0x' + (row + 1).toString (16) + '].' + command; }

/** Column and row of a pad alias, or null for any other text. */
function padOfAlias (alias)
{
    var match = /^fam\(PadColumn(\d+)\)\[0x([0-9a-fA-F]+)\]\./.exec (alias);
    if (match === null)
        return null;
    var column = parseInt (match[1], 10) - 1, row = parseInt (match[2], 16) - 1;
    return column >= 0 && column < columnCount && row >= 0 && row < rowCount ? { column: column, row: row } : null;
}
