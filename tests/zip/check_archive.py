"""check_archive.py ARCHIVE FOLDER: fails unless the archive holds exactly what the folder does, under Shift-JIS names."""
import sys
import time
import zipfile
from pathlib import Path

archive, folder = zipfile.ZipFile(sys.argv[1]), Path(sys.argv[2])
names = []
for entry in archive.infolist():
    name = entry.filename.encode("cp437").decode("cp932")
    path = folder / name
    names.append(name.rstrip("/"))
    assert entry.is_dir() == path.is_dir(), name
    if not entry.is_dir():
        assert archive.read(entry) == path.read_bytes(), name
        assert abs(time.mktime(entry.date_time + (0, 0, -1)) - path.stat().st_mtime) <= 3602, name  # Summer time may differ.
assert sorted(names) == sorted(str(path.relative_to(folder)) for path in folder.rglob("*"))
