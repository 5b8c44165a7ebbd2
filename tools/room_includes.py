# Which room of src/ includes which: every '#include "x.h"' of a file under src/ at
# revision REV, mapped to the room that holds x.h, counted per pair of rooms.
#   python3 tools/room_includes.py [REV]   (default HEAD; run in the repository)
import subprocess, re, sys, collections, os
rev = sys.argv[1] if len(sys.argv) > 1 else "HEAD"
files = subprocess.run(['git','ls-tree','-r','--name-only',rev,'src'],capture_output=True,text=True).stdout.split()
def room(p):
    parts=p.split('/')
    if parts[1] in ('search','concordance','viewer','app','editor','import','programs'):
        if parts[1]=='search' and len(parts)>3 and parts[2] in ('index','jet','variants','gui','collection','like','extended','core'):
            return 'search/'+parts[2]
        if len(parts)>3 and parts[2] in ('core','gui','cli','desktop','reader'):
            return parts[1]+'/'+parts[2]
        return parts[1]
    return parts[1]
where={}
for f in files:
    if f.endswith('.h'): where.setdefault(os.path.basename(f), room(f))
edges=collections.Counter()
for f in files:
    if not f.endswith(('.h','.cpp')): continue
    txt=subprocess.run(['git','show',f'{rev}:{f}'],capture_output=True,text=True).stdout
    for inc in re.findall(r'#include "([^"]+)"', txt):
        r=where.get(os.path.basename(inc))
        if r and r!=room(f): edges[(room(f),r)]+=1
by=collections.defaultdict(list)
for (a,b),n in sorted(edges.items()): by[a].append(f"{b}({n})")
for a in sorted(by): print(f"{a:20s} -> {', '.join(by[a])}")
