# SPDX-License-Identifier: GPL-3.0-or-later
"""The shipped JSON Schemas describe what export writes: the demo campaign's text passes them, and
texts with a fault that import refuses (one per kind the schemas can say) fail them.

Usage: schemas_test.py CLI SCHEMA_FOLDER WORK_FOLDER
"""
import copy
import json
import pathlib
import shutil
import subprocess
import sys

import jsonschema

cli, schemas, work = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
shutil.rmtree(work, ignore_errors=True)
work.mkdir(parents=True)
subprocess.run([cli, "demo", str(work / "game")], check=True, stdout=subprocess.DEVNULL)
subprocess.run([cli, "export", str(work / "game" / "CC4.EXE"), "--out", str(work / "text")], check=True,
               stdout=subprocess.DEVNULL)


def validator(name):
    schema = json.loads((schemas / name).read_text(encoding="utf-8"))
    jsonschema.Draft202012Validator.check_schema(schema)
    return jsonschema.Draft202012Validator(schema)


campaign_schema = validator("campaign.schema.json")
map_schema = validator("map-file.schema.json")
campaign = json.loads((work / "text" / "campaign.json").read_text(encoding="utf-8"))
maps = sorted((work / "text" / "maps").glob("*.json"))
failures = []

for error in campaign_schema.iter_errors(campaign):
    failures.append(f"campaign.json: {error.message}")
for path in maps:
    for error in map_schema.iter_errors(json.loads(path.read_text(encoding="utf-8"))):
        failures.append(f"{path.name}: {error.message}")
if len(maps) != 12:
    failures.append(f"expected the demo's 12 map texts, found {len(maps)}")


def expect_invalid(schema, document, what, change):
    changed = copy.deepcopy(document)
    change(changed)
    if schema.is_valid(changed):
        failures.append(f"the schema accepts {what}")


expect_invalid(campaign_schema, campaign, "version 2", lambda c: c.update(version=2))
expect_invalid(campaign_schema, campaign, "42 maps", lambda c: c["maps"].pop())
expect_invalid(campaign_schema, campaign, "a hotspot without y", lambda c: c["maps"][1]["hotspot"].pop("y"))
expect_invalid(campaign_schema, campaign, "an unknown key", lambda c: c["arrows"][0].update(z=1))
expect_invalid(campaign_schema, campaign, "a value beyond 32 bits",
               lambda c: c["maps"][0]["tile"].update(left=2**31))
expect_invalid(campaign_schema, campaign, "a connection to map 43",
               lambda c: c["maps"][0]["connections"][0].update(to=43))
expect_invalid(campaign_schema, campaign, "arrow -1", lambda c: c["maps"][0]["connections"][0].update(arrow=-1))
ashford = json.loads(maps[0].read_text(encoding="utf-8"))
expect_invalid(map_schema, ashford, "a name of 21 characters",
               lambda m: m["victoryLocations"][0].update(name="x" * 21))
expect_invalid(map_schema, ashford, "a tile of 256", lambda m: m["victoryLocations"][0].update(x=256))
expect_invalid(map_schema, ashford, "an unknown type name",
               lambda m: m["victoryLocations"][0].update(type="Exit"))
expect_invalid(map_schema, ashford, "a base file name of 10 characters", lambda m: m.update(baseFileName="x" * 10))
expect_invalid(map_schema, ashford, "nine victory locations", lambda m: m["victoryLocations"].pop())
for name, code in (("type code 75", 75), ("a negative type code", -3)):
    accepted = copy.deepcopy(ashford)
    accepted["victoryLocations"][0]["type"] = code
    if not map_schema.is_valid(accepted):
        failures.append(f"the schema refuses {name}, which import takes")

for failure in failures:
    print(failure)
print(f"{0 if failures else 1} passed, {1 if failures else 0} failed")
sys.exit(1 if failures else 0)
