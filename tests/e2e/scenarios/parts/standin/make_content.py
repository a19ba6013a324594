#!/usr/bin/env python3
"""Copies the content folder and gives every contract without a template a stand-in one
(its id, its reward, one empty mission per mission of its menu list), so the campaign
scenarios can be played through the menu before those contracts are built:
    make_content.py <content folder> <copy>
Temporary: delete this folder once every contract has its own template and part."""
import json
import shutil
import sys

REWARDS = {1: 150000, 2: 300000, 3: 400000, 4: 500000, 5: 800000, 6: 1200000, 7: 2000000}

source, copy = sys.argv[1], sys.argv[2]
shutil.rmtree(copy, ignore_errors=True)
shutil.copytree(source, copy)
contracts = json.load(open(f"{copy}/config/contracts.json"))
for contract in contracts["contracts"]:
    if contract["contractTemplate"]:
        continue
    cid = contract["id"]
    missions = json.load(open(f"{copy}/{contract['missionsConfig']}"))["missions"]
    template = {
        "name": f"StandInContract{cid}",
        "components": [{"type": "Contract", "id": cid, "reward": REWARDS[cid],
                        "disableObjects": []}],
        "children": [{"name": f"StandIn{cid}_Mission{n + 1}",
                      "components": [{"type": "Mission", "carType": "None"}]}
                     for n in range(len(missions))],
    }
    path = f"templates/contracts/standin_contract{cid}.json"
    json.dump(template, open(f"{copy}/{path}", "w"), indent=1)
    contract["contractTemplate"] = path
json.dump(contracts, open(f"{copy}/config/contracts.json", "w"), indent=2)
